#pragma once

#include "core/SystemEvent.h"

namespace Tavrin {

class Document;

// Keeps derived data of one document current. Called synchronously on the GUI thread, in
// registration order, only for the event kinds its mask subscribes to.
class DocumentSystem
{
public:
    virtual ~DocumentSystem() = default;
    // Bits of SystemEventKind; only the low six count.
    virtual unsigned eventMask() const = 0;
    virtual void onSystemEvent(Document &document, const SystemEvent &event) = 0;
};

} // namespace Tavrin
