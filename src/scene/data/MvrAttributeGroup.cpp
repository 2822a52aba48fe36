#include "scene/data/MvrAttributeGroup.h"

#include <iterator>

namespace Tavrin {

namespace {

struct MvrLeafRow
{
    const char *key;
    const char *label;
    AttributeType type;
};

constexpr MvrLeafRow kMvrLeaves[] = {
    {MvrBag::Uuid, "MVR ID", AttributeType::Text},
    {MvrBag::UuidOwner, "MVR ID Owner", AttributeType::Text},
    {MvrBag::ParentUuid, "MVR Parent", AttributeType::Text},
    {MvrBag::FixtureId, "MVR Fixture ID", AttributeType::Text},
    {MvrBag::Position, "MVR Position", AttributeType::Text},
    {MvrBag::PositionUuid, "MVR Position ID", AttributeType::Text},
    {MvrBag::Focus, "MVR Focus", AttributeType::Text},
    {MvrBag::Function, "MVR Function", AttributeType::Text},
    {MvrBag::ColorXyY, "MVR Colour (xyY)", AttributeType::Text},
    {MvrBag::ChildPosition, "MVR Child Position", AttributeType::Text},
    {MvrBag::Multipatch, "MVR Multipatch", AttributeType::Text},
    {MvrBag::GdtfSpec, "MVR GDTF Spec", AttributeType::Text},
    {MvrBag::GdtfMode, "MVR GDTF Mode", AttributeType::Text},
    {MvrBag::GdtfBlob, "MVR GDTF Blob", AttributeType::Text},
    {MvrBag::ExtraBreaks, "MVR Extra Breaks", AttributeType::Text},
    {MvrBag::ExtraXml, "MVR Extra XML", AttributeType::Text},
    {MvrBag::SceneExtras, "MVR Scene Extras", AttributeType::Text},
    {MvrBag::FixtureIdNumeric, "MVR Fixture ID (numeric)", AttributeType::Int},
    {MvrBag::UnitNumber, "MVR Unit Number", AttributeType::Int},
    {MvrBag::CustomIdType, "MVR Custom ID Type", AttributeType::Int},
    {MvrBag::CustomId, "MVR Custom ID", AttributeType::Int},
    {MvrBag::LayerElevation, "MVR Layer Elevation", AttributeType::Float},
    {MvrBag::CastShadow, "MVR Cast Shadow", AttributeType::Bool},
    {MvrBag::InvertPan, "MVR Invert Pan", AttributeType::Bool},
    {MvrBag::InvertTilt, "MVR Invert Tilt", AttributeType::Bool},
};

// Every default is a real value (never null), so each attribute exists with a value of the
// right kind as soon as a schema holding the group is applied.
QVariant zeroOf(AttributeType type)
{
    switch (type) {
    case AttributeType::Int:
        return QVariant(0);
    case AttributeType::Float:
        return QVariant(0.0);
    case AttributeType::Bool:
        return QVariant(false);
    default:
        return QVariant(QString(QLatin1String("")));
    }
}

} // namespace

AttributeDefinition hiddenLeaf(const QString &key, const QString &label, AttributeType type,
                               const QVariant &defaultValue)
{
    AttributeDefinition leaf;
    leaf.key = key;
    leaf.label = label;
    leaf.type = type;
    leaf.defaultValue = defaultValue;
    leaf.editorVisible = false;
    return leaf;
}

AttributeDefinition mvrAttributeGroup()
{
    AttributeDefinition group;
    group.key = QString::fromLatin1(MvrBag::GroupName);
    group.label = QStringLiteral("MVR");
    group.description = QStringLiteral("My Virtual Rig identity and round-trip data (kept so a "
                                       "re-export matches the original file).");
    group.editorVisible = false;
    group.category = true;
    group.children.reserve(std::size(kMvrLeaves));
    for (const MvrLeafRow &row : kMvrLeaves) {
        group.children.push_back(hiddenLeaf(QString::fromLatin1(row.key),
                                            QString::fromLatin1(row.label), row.type,
                                            zeroOf(row.type)));
    }
    return group;
}

} // namespace Tavrin
