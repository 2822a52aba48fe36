#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Tavrin {

class Attribute;
class EditableAttribute;

// Numeric values are saved by their text forms only; the numbers are kept stable anyway
// because scripts and panels compare them.
enum class AttributeType : qint32 {
    Text = 0,
    Int = 1,
    Float = 2,
    Bool = 3,
    Colour = 4,
    Vector = 5,
    Reference = 6,
};

enum class QuantityKind : qint32 {
    None = 0,
    Length = 1,
    Angle = 2,
    Weight = 3,
    Power = 4,
    Frequency = 5,
    Voltage = 6,
    Current = 7,
    Ratio = 8,
    Count = 9,
    Temperature = 10,
};

enum class AttributeShape : qint32 {
    Single = 0,
    Choice = 1, // one value chosen from the options
    List = 2,
};

// Meaningful on leaves only.
enum class AttributeScope : qint32 {
    Editable = 0,
    Uneditable = 1,
    Hidden = 2,
};

// One node of an attribute schema: a group when it has children (it only organises them), a
// leaf otherwise (it describes one attribute). A plain value: copies are deep.
//
// Schemas travel as maps, variant lists and compact JSON arrays. Reading never fails: unknown
// keys are ignored and unreadable values fall back to their defaults, so a schema written by an
// older or newer program still opens. Older schemas marked ownership with "assetOnly", "scope"
// and "instanceVisible"; those keys are still read (into the scope of the leaves below) but are
// never written.
class AttributeDefinition
{
public:
    QString key{};
    QString label{};
    AttributeType type = AttributeType::Text;
    AttributeShape shape = AttributeShape::Single;
    AttributeScope scope = AttributeScope::Editable;
    QuantityKind quantity = QuantityKind::None;
    QVariantList options{};
    QString refCategory{};
    QVariant defaultValue{}; // invalid: no default
    QString description{};
    std::vector<AttributeDefinition> children{};
    bool editorVisible = true;
    bool readOnly = false;
    bool category = false; // a group shown as a section of its own
    // The EditableAttribute kind this definition was made from or is shown with; never saved.
    qint32 editorKind = 0;

    bool isGroup() const { return !children.empty(); }

    QVariantMap toMap() const;
    static AttributeDefinition fromMap(const QVariantMap &map);

    static QVariantList toVariantList(const std::vector<AttributeDefinition> &definitions);
    // An element that is no map reads as a default definition, which is kept.
    static std::vector<AttributeDefinition> fromVariantList(const QVariantList &list);

    // An empty schema is the empty text, not "[]".
    static QString toJson(const std::vector<AttributeDefinition> &definitions);
    // Empty, unparsable or non-array text gives an empty schema.
    static std::vector<AttributeDefinition> fromJson(const QString &json);
};

// The attribute a schema leaf needs, holding zero or empty (defaults are applied by the
// object). Null for a group, a list of booleans and an unknown type.
std::unique_ptr<Attribute> makeAttribute(const AttributeDefinition &definition);

// Describes an attribute an object offers to the attribute editors in schema terms, so built-in
// and schema attributes can be listed alike.
AttributeDefinition attributeFromEditable(const EditableAttribute &editable);

// On a leaf sets its scope; on a group sets the scope of every leaf below it, leaving the
// groups' own scope alone.
void setAttributeScope(AttributeDefinition &definition, AttributeScope scope);

} // namespace Tavrin
