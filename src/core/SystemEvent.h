#pragma once

#include "core/UniqueId.h"

#include <cstdint>
#include <span>

namespace Tavrin {

class Attribute;
class DocumentObject;

// Bit k of a system's event mask subscribes it to kind k.
enum class SystemEventKind : std::uint8_t {
    AttributeEdited = 0,
    Restored = 1,
    Recreated = 2,
    Loaded = 3,
    Added = 4,
    AboutToRemove = 5,
};

constexpr unsigned systemEventBit(SystemEventKind kind)
{
    return 1u << unsigned(kind);
}

// One change as a document system sees it. Valid only during the call: the spans point into
// the sender's storage.
struct SystemEvent
{
    SystemEventKind kind = SystemEventKind::AttributeEdited;
    std::span<const UniqueId> ids;
    // Filled for Recreated, Loaded and the bulk form of Added, parallel to ids.
    std::span<DocumentObject *const> objects;
    DocumentObject *object = nullptr; // AttributeEdited only
    Attribute *attribute = nullptr;   // AttributeEdited only; null for edits collected in bulk
    bool history = false;             // AboutToRemove sent by undo and redo
};

} // namespace Tavrin
