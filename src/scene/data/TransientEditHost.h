#pragma once

namespace Tavrin {

class DocumentObject;

// The dynamic property that marks an asset made only to host an edit of one placed copy's
// values. Such a host is never saved, merged or reconciled as document content.
inline constexpr const char *kTransientEditHostProperty = "tavrinTransientEditHost";

// Whether the object is an asset that carries the mark.
bool isTransientEditHost(const DocumentObject *object);

} // namespace Tavrin
