#pragma once

#include "core/AttributeDefinition.h"

namespace Tavrin {

// Names of the attribute group that keeps MVR identity and pass-through data on document
// objects. Everything that reads or writes MVR data uses these names, so an imported object
// and the seed schema agree on every key.
namespace MvrBag {
inline constexpr char GroupName[] = "mvr";
inline constexpr char Uuid[] = "mvrUuid";
inline constexpr char UuidOwner[] = "mvrUuidOwner";
inline constexpr char ParentUuid[] = "mvrParentUuid";
inline constexpr char FixtureId[] = "mvrFixtureId";
inline constexpr char Position[] = "mvrPosition";
inline constexpr char PositionUuid[] = "mvrPositionUuid";
inline constexpr char Focus[] = "mvrFocus";
inline constexpr char Function[] = "mvrFunction";
inline constexpr char ColorXyY[] = "mvrColorXyY";
inline constexpr char ChildPosition[] = "mvrChildPosition";
inline constexpr char Multipatch[] = "mvrMultipatch";
inline constexpr char GdtfSpec[] = "mvrGdtfSpec";
inline constexpr char GdtfMode[] = "mvrGdtfMode";
inline constexpr char GdtfBlob[] = "mvrGdtfBlob";
inline constexpr char ExtraBreaks[] = "mvrExtraBreaks";
inline constexpr char ExtraXml[] = "mvrExtraXml";
inline constexpr char SceneExtras[] = "mvrSceneExtras";
inline constexpr char FixtureIdNumeric[] = "mvrFixtureIdNumeric";
inline constexpr char UnitNumber[] = "mvrUnitNumber";
inline constexpr char CustomIdType[] = "mvrCustomIdType";
inline constexpr char CustomId[] = "mvrCustomId";
inline constexpr char LayerElevation[] = "mvrLayerElevation";
inline constexpr char CastShadow[] = "mvrCastShadow";
inline constexpr char InvertPan[] = "mvrInvertPan";
inline constexpr char InvertTilt[] = "mvrInvertTilt";
} // namespace MvrBag

// The "mvr" group: 25 leaves, all stored on the object and none shown in the attribute
// editor (the group too is kept out of it). The leaves stay editable in scope so a placed copy
// keeps its own MVR identity. Each call builds a fresh group.
AttributeDefinition mvrAttributeGroup();

// A single-valued, editable leaf kept out of the attribute editor, with the given default.
AttributeDefinition hiddenLeaf(const QString &key, const QString &label, AttributeType type,
                               const QVariant &defaultValue);

} // namespace Tavrin
