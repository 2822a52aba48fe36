#pragma once

#include <QtGlobal>

#include <span>

// The built-in equipment seed as constant data: every type, group and leaf in the order the
// catalogue shows them. The catalogue builder interprets these rows; keeping them as plain
// aggregates (rather than one builder call per leaf) keeps the data easy to audit and cheap to
// compile. Only the seed builder includes this header.
namespace Tavrin::SeedTables {

// Same numbering as AttributeType, plus a marker row that inserts another group by its id.
enum class Ty : quint8 { Text, Int, Float, Bool, Colour, Vector, Ref, Nested };
// Same numbering as AttributeShape and QuantityKind.
enum class Sh : quint8 { Single, Choice, List };
enum class Qk : quint8 {
    None,
    Length,
    Angle,
    Weight,
    Power,
    Frequency,
    Voltage,
    Current,
    Ratio,
    Count,
    Temperature
};

// State of a leaf as it is built, before any group-wide step and before the device pass.
namespace F {
enum : quint8 { Uneditable = 1, Hidden = 2, NotInEditor = 4, ReadOnly = 8 };
}

// Steps applied to a group once its children are in place.
namespace G {
enum : quint8 {
    NotInEditor = 1,       // the group itself (and so its subtree) is kept out of the editor
    ListShape = 2,         // one entry per item; the leaves keep their own shapes
    AllUneditable = 4,     // every editable leaf below becomes uneditable
    AllHidden = 8,         // every leaf below becomes hidden
    LeavesOutOfEditor = 16 // every leaf below is kept out of the editor; the group stays shown
};
}

struct LeafRow
{
    const char *key; // for Ty::Nested: the id of the group inserted at this place
    const char *label;
    Ty type;
    Sh shape;
    Qk quantity;
    quint8 flags;
    const char *options;      // '|'-separated; null for none
    const char *defaultValue; // text form, read by the leaf's value type; null for none
    const char *refCategory;  // null for none
    const char *description;
};

struct GroupRow
{
    const char *id; // unique among the rows; the key when no other group shares it
    const char *key;
    const char *label;
    const char *description;
    quint8 flags;
    std::span<const LeafRow> children;
};

struct TypeRow
{
    const char *name;
    const char *parent; // empty: none
    const char *description;
    // Ids of the top-level groups, separated by spaces; a leading '!' makes every editable leaf
    // of that copy uneditable. The id "mvr" is the MVR group.
    const char *groups;
};

std::span<const GroupRow> groupRows();
std::span<const TypeRow> typeRows();

} // namespace Tavrin::SeedTables
