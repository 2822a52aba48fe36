#pragma once

namespace Tavrin {

// Hands a QRhi resource to deleteLater and forgets it: a frame in flight may still use it, so it
// must outlive the current frame rather than go at once.
template <typename T> void releaseLater(T *&resource)
{
    if (resource) {
        resource->deleteLater();
        resource = nullptr;
    }
}

} // namespace Tavrin
