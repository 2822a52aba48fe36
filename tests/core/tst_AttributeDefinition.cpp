// Attribute schemas: the exact map and JSON forms written, tolerant reading with the legacy
// ownership keys, the attribute kind each leaf gets, and how editable attributes are described.
#include "core/Attribute.h"
#include "core/AttributeDefinition.h"
#include "core/EditableAttribute.h"

#include <QtTest>

#include <QDebug>

using namespace Tavrin;

Q_DECLARE_METATYPE(Tavrin::AttributeDefinition)
Q_DECLARE_METATYPE(Tavrin::AttributeType)
Q_DECLARE_METATYPE(Tavrin::AttributeShape)

namespace {

// Every field, recursively, groups' scope and the editor kind included, so a mismatch shows
// which field differs.
QString dump(const AttributeDefinition &d, int depth = 0)
{
    QString text;
    QDebug out(&text);
    out.nospace() << QString(depth * 2, u' ') << "key=" << d.key << " label=" << d.label
                  << " type=" << int(d.type) << " shape=" << int(d.shape)
                  << " scope=" << int(d.scope) << " quantity=" << int(d.quantity)
                  << " options=" << d.options << " ref=" << d.refCategory
                  << " default=" << d.defaultValue << " desc=" << d.description
                  << " visible=" << d.editorVisible << " readOnly=" << d.readOnly
                  << " category=" << d.category << " editorKind=" << d.editorKind << "\n";
    for (const AttributeDefinition &child : d.children) {
        text += dump(child, depth + 1);
    }
    return text;
}

AttributeDefinition leaf(const QString &key)
{
    AttributeDefinition d;
    d.key = key;
    return d;
}

AttributeDefinition group(const QString &key, std::vector<AttributeDefinition> children)
{
    AttributeDefinition d;
    d.key = key;
    d.children = std::move(children);
    return d;
}

// A leaf with every saved field away from its default.
AttributeDefinition fullLeaf()
{
    AttributeDefinition d;
    d.key = QStringLiteral("Width");
    d.label = QStringLiteral("Width of the truss");
    d.type = AttributeType::Float;
    d.shape = AttributeShape::Choice;
    d.scope = AttributeScope::Uneditable;
    d.quantity = QuantityKind::Length;
    d.options = {1.5, 2.5};
    d.refCategory = QStringLiteral("Truss");
    d.defaultValue = 2.5;
    d.description = QStringLiteral("Outer width");
    d.editorVisible = false;
    d.readOnly = true;
    d.category = true;
    return d;
}

QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap m;
    for (const auto &[key, value] : entries) {
        m.insert(key, value);
    }
    return m;
}

} // namespace

class tst_AttributeDefinition : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toMap_data();
    void toMap();
    void fromMap_data();
    void fromMap();
    void jsonRoundTripKeepsSavedFields();
    void jsonText();
    void unreadableJsonGivesEmptySchema_data();
    void unreadableJsonGivesEmptySchema();
    void nonMapElementsBecomeDefaultDefinitions();
    void makeAttribute_data();
    void makeAttribute();
    void attributeFromEditable_data();
    void attributeFromEditable();
    void setAttributeScopeReachesLeavesOnly();
};

void tst_AttributeDefinition::toMap_data()
{
    QTest::addColumn<AttributeDefinition>("definition");
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("fresh leaf") << leaf(QStringLiteral("x"))
                                << map({{"key", "x"}, {"type", "text"}});

    QTest::newRow("every field")
        << fullLeaf()
        << map({{"key", "Width"},
                {"label", "Width of the truss"},
                {"type", "float"},
                {"shape", "choice"},
                {"attributeScope", "uneditable"},
                {"quantity", "length"},
                {"options", QVariantList{1.5, 2.5}},
                {"refCategory", "Truss"},
                {"default", 2.5},
                {"desc", "Outer width"},
                {"editorVisible", false},
                {"readOnly", true},
                {"category", true}});

    AttributeDefinition hiddenList = leaf(QStringLiteral("Ids"));
    hiddenList.type = AttributeType::Reference;
    hiddenList.shape = AttributeShape::List;
    hiddenList.scope = AttributeScope::Hidden;
    hiddenList.quantity = QuantityKind::Temperature;
    QTest::newRow("hidden list")
        << hiddenList
        << map({{"key", "Ids"},
                {"type", "reference"},
                {"shape", "list"},
                {"attributeScope", "hidden"},
                {"quantity", "temperature"}});

    AttributeDefinition outOfRange = leaf(QStringLiteral("x"));
    outOfRange.type = AttributeType(9);
    outOfRange.quantity = QuantityKind(11);
    QTest::newRow("out-of-range enumerations")
        << outOfRange << map({{"key", "x"}, {"type", "text"}, {"quantity", "none"}});

    AttributeDefinition nullDefault = leaf(QStringLiteral("x"));
    nullDefault.defaultValue = QVariant::fromValue(nullptr);
    nullDefault.editorKind = 4;
    QTest::newRow("null default and editor kind not written")
        << nullDefault << map({{"key", "x"}, {"type", "text"}});

    AttributeDefinition falsyDefault = leaf(QStringLiteral("x"));
    falsyDefault.defaultValue = 0;
    QTest::newRow("zero default written")
        << falsyDefault << map({{"key", "x"}, {"type", "text"}, {"default", 0}});

    AttributeDefinition grouped = group(QStringLiteral("G"), {leaf(QStringLiteral("a"))});
    grouped.scope = AttributeScope::Hidden;
    grouped.type = AttributeType::Int;
    QTest::newRow("group scope not written")
        << grouped
        << map({{"key", "G"},
                {"type", "int"},
                {"children", QVariantList{map({{"key", "a"}, {"type", "text"}})}}});
}

void tst_AttributeDefinition::toMap()
{
    QFETCH(AttributeDefinition, definition);
    QFETCH(QVariantMap, expected);
    QCOMPARE(definition.toMap(), expected);
}

void tst_AttributeDefinition::fromMap_data()
{
    QTest::addColumn<QVariantMap>("input");
    QTest::addColumn<AttributeDefinition>("expected");

    QTest::newRow("empty map") << QVariantMap() << AttributeDefinition();

    QTest::newRow("every field") << fullLeaf().toMap() << fullLeaf();

    QTest::newRow("type is case-sensitive")
        << map({{"key", "x"}, {"type", "Float"}}) << leaf(QStringLiteral("x"));

    QTest::newRow("unknown texts")
        << map({{"key", "x"},
                {"type", "double"},
                {"shape", "LIST"},
                {"quantity", "mass"},
                {"attributeScope", "secret"},
                {"unknown", 1}})
        << leaf(QStringLiteral("x"));

    AttributeDefinition intChoice = leaf(QStringLiteral("n"));
    intChoice.type = AttributeType::Int;
    intChoice.shape = AttributeShape::Choice;
    intChoice.defaultValue = QStringLiteral("3"); // kept as given, not converted
    QTest::newRow("default unconverted")
        << map({{"key", "n"}, {"type", "int"}, {"shape", "choice"}, {"default", "3"}})
        << intChoice;

    // Ownership marks of older schemas turn into the scope of the leaves below them.
    auto legacy = [](const QVariantMap &parentExtra, const QVariantMap &childExtra) {
        QVariantMap child = map({{"key", "c"}});
        child.insert(childExtra);
        QVariantMap parent = map({{"key", "P"}, {"children", QVariantList{child}}});
        parent.insert(parentExtra);
        return parent;
    };
    auto expectedGroup = [](AttributeScope childScope) {
        AttributeDefinition child = leaf(QStringLiteral("c"));
        child.scope = childScope;
        return group(QStringLiteral("P"), {child});
    };
    QTest::newRow("assetOnly parent")
        << legacy(map({{"assetOnly", true}}), {}) << expectedGroup(AttributeScope::Uneditable);
    QTest::newRow("asset scope parent")
        << legacy(map({{"scope", "asset"}}), {}) << expectedGroup(AttributeScope::Uneditable);
    QTest::newRow("instance invisible parent")
        << legacy(map({{"instanceVisible", false}}), {})
        << expectedGroup(AttributeScope::Hidden);
    QTest::newRow("hidden wins over asset")
        << legacy(map({{"assetOnly", true}, {"instanceVisible", false}}), {})
        << expectedGroup(AttributeScope::Hidden);
    QTest::newRow("instance scope under asset parent")
        << legacy(map({{"assetOnly", true}}), map({{"scope", "instance"}}))
        << expectedGroup(AttributeScope::Editable);
    QTest::newRow("hidden is not undone by instance scope")
        << legacy(map({{"instanceVisible", false}}), map({{"scope", "instance"}}))
        << expectedGroup(AttributeScope::Hidden);
    QTest::newRow("explicit scope wins")
        << legacy(map({{"assetOnly", true}}), map({{"attributeScope", "editable"}}))
        << expectedGroup(AttributeScope::Editable);
    QTest::newRow("leaf's own legacy key")
        << map({{"key", "c"}, {"assetOnly", true}}) << [] {
               AttributeDefinition d = leaf(QStringLiteral("c"));
               d.scope = AttributeScope::Uneditable;
               return d;
           }();

    QVariantMap grandchild = map({{"key", "g"}});
    QVariantMap middle = map({{"key", "M"}, {"children", QVariantList{grandchild}}});
    QVariantMap top = map({{"key", "T"},
                           {"assetOnly", true},
                           {"attributeScope", "hidden"},
                           {"children", QVariantList{middle}}});
    AttributeDefinition g = leaf(QStringLiteral("g"));
    g.scope = AttributeScope::Uneditable;
    QTest::newRow("inherited through groups, group scope ignored")
        << top << group(QStringLiteral("T"), {group(QStringLiteral("M"), {g})});
}

void tst_AttributeDefinition::fromMap()
{
    QFETCH(QVariantMap, input);
    QFETCH(AttributeDefinition, expected);
    QCOMPARE(dump(AttributeDefinition::fromMap(input)), dump(expected));
    QCOMPARE(dump(AttributeDefinition::fromVariantList({input}).at(0)), dump(expected));
}

void tst_AttributeDefinition::jsonRoundTripKeepsSavedFields()
{
    AttributeDefinition colour = leaf(QStringLiteral("Colour"));
    colour.type = AttributeType::Colour;
    colour.defaultValue = QStringLiteral("#ff0000");
    AttributeDefinition flag = leaf(QStringLiteral("Flag"));
    flag.type = AttributeType::Bool;
    flag.defaultValue = true;
    flag.scope = AttributeScope::Hidden;
    AttributeDefinition vectors = leaf(QStringLiteral("Points"));
    vectors.type = AttributeType::Vector;
    vectors.shape = AttributeShape::List;
    vectors.quantity = QuantityKind::Count;
    AttributeDefinition section = group(QStringLiteral("Section"), {colour, flag});
    section.category = true;
    section.label = QStringLiteral("Look");
    const std::vector<AttributeDefinition> schema = {fullLeaf(), section, vectors};

    const std::vector<AttributeDefinition> read =
        AttributeDefinition::fromJson(AttributeDefinition::toJson(schema));
    QCOMPARE(read.size(), schema.size());
    for (size_t i = 0; i < schema.size(); ++i) {
        QCOMPARE(dump(read[i]), dump(schema[i]));
    }

    // What the saved forms leave out comes back at its default.
    AttributeDefinition lossy = group(QStringLiteral("G"), {leaf(QStringLiteral("a"))});
    lossy.scope = AttributeScope::Hidden;
    lossy.editorKind = 7;
    AttributeDefinition far = leaf(QStringLiteral("q"));
    far.quantity = QuantityKind(42);
    far.defaultValue = QVariant::fromValue(nullptr);
    const std::vector<AttributeDefinition> lossyRead =
        AttributeDefinition::fromJson(AttributeDefinition::toJson({lossy, far}));
    QCOMPARE(dump(lossyRead.at(0)),
             dump(group(QStringLiteral("G"), {leaf(QStringLiteral("a"))})));
    QCOMPARE(dump(lossyRead.at(1)), dump(leaf(QStringLiteral("q"))));
}

void tst_AttributeDefinition::jsonText()
{
    QCOMPARE(AttributeDefinition::toJson({}), QString());
    AttributeDefinition d = leaf(QStringLiteral("x"));
    d.readOnly = true;
    d.label = QStringLiteral("X");
    // Compact, members sorted by name.
    QCOMPARE(AttributeDefinition::toJson({d}),
             QStringLiteral(R"([{"key":"x","label":"X","readOnly":true,"type":"text"}])"));
}

void tst_AttributeDefinition::unreadableJsonGivesEmptySchema_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("empty") << QString();
    QTest::newRow("empty array") << QStringLiteral("[]");
    QTest::newRow("object") << QStringLiteral(R"({"key":"x"})");
    QTest::newRow("broken") << QStringLiteral(R"([{"key":"x")");
    QTest::newRow("not json") << QStringLiteral("key=x");
}

void tst_AttributeDefinition::unreadableJsonGivesEmptySchema()
{
    QFETCH(QString, json);
    QVERIFY(AttributeDefinition::fromJson(json).empty());
}

void tst_AttributeDefinition::nonMapElementsBecomeDefaultDefinitions()
{
    const std::vector<AttributeDefinition> read =
        AttributeDefinition::fromJson(QStringLiteral(R"([5,{"key":"b","type":"int"},"text"])"));
    QCOMPARE(read.size(), size_t(3));
    QCOMPARE(dump(read[0]), dump(AttributeDefinition()));
    QCOMPARE(read[1].key, QStringLiteral("b"));
    QCOMPARE(read[1].type, AttributeType::Int);
    QCOMPARE(dump(read[2]), dump(AttributeDefinition()));
}

void tst_AttributeDefinition::makeAttribute_data()
{
    QTest::addColumn<AttributeType>("type");
    QTest::addColumn<AttributeShape>("shape");
    QTest::addColumn<QString>("expected"); // empty: no attribute

    using T = AttributeType;
    using S = AttributeShape;
    QTest::newRow("text") << T::Text << S::Single << "AttributeString";
    QTest::newRow("text choice") << T::Text << S::Choice << "AttributeString";
    QTest::newRow("text list") << T::Text << S::List << "AttributeStringList";
    QTest::newRow("int") << T::Int << S::Choice << "AttributeInt";
    QTest::newRow("int list") << T::Int << S::List << "AttributeIntList";
    QTest::newRow("colour") << T::Colour << S::Single << "AttributeInt";
    QTest::newRow("colour list") << T::Colour << S::List << "AttributeIntList";
    QTest::newRow("float") << T::Float << S::Single << "AttributeFloat";
    QTest::newRow("float list") << T::Float << S::List << "AttributeFloatList";
    QTest::newRow("bool") << T::Bool << S::Single << "AttributeBool";
    QTest::newRow("bool list") << T::Bool << S::List << "";
    QTest::newRow("vector") << T::Vector << S::Single << "AttributeVector";
    QTest::newRow("vector list") << T::Vector << S::List << "AttributeVectorList";
    QTest::newRow("reference") << T::Reference << S::Single << "AttributeLink";
    QTest::newRow("reference list") << T::Reference << S::List << "AttributeLinkList";
    QTest::newRow("unknown type") << T(7) << S::Single << "";
}

void tst_AttributeDefinition::makeAttribute()
{
    QFETCH(AttributeType, type);
    QFETCH(AttributeShape, shape);
    QFETCH(QString, expected);

    AttributeDefinition d = leaf(QStringLiteral("k"));
    d.type = type;
    d.shape = shape;
    d.defaultValue = 5; // applied by the object, not here
    const std::unique_ptr<Attribute> attribute = Tavrin::makeAttribute(d);
    if (expected.isEmpty()) {
        QVERIFY(!attribute);
        return;
    }
    QVERIFY(attribute);
    QCOMPARE(attribute->typeName(), expected);
    QCOMPARE(attribute->name(), QString());
    // Qt's loose comparison also catches a default applied as text.
    QVERIFY(attribute->toVariant() != QVariant(5));

    // A group never makes an attribute, whatever its own type.
    AttributeDefinition g = group(QStringLiteral("g"), {d});
    g.type = type;
    g.shape = shape;
    QVERIFY(!Tavrin::makeAttribute(g));
}

void tst_AttributeDefinition::attributeFromEditable_data()
{
    QTest::addColumn<int>("attributeType"); // -1: no attribute
    QTest::addColumn<int>("attributeShape");
    QTest::addColumn<QString>("attributeName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<AttributeDefinition>("expected");

    auto expect = [](const QString &key, const QString &label, AttributeType type,
                     AttributeShape shape, QuantityKind quantity, int kind,
                     QVariantList options = {}, bool readOnly = false) {
        AttributeDefinition d;
        d.key = key;
        d.label = label;
        d.type = type;
        d.shape = shape;
        d.quantity = quantity;
        d.editorKind = kind;
        d.options = options;
        d.readOnly = readOnly;
        return d;
    };
    using T = AttributeType;
    using S = AttributeShape;
    using Q = QuantityKind;
    using E = EditableAttribute;
    const int single = int(S::Single);
    const int list = int(S::List);

    QTest::newRow("no attribute, length") << -1 << single << "" << "Width" << int(E::Length)
                                          << false
                                          << expect("Width", "Width", T::Float, S::Single,
                                                    Q::Length, E::Length);
    QTest::newRow("float list as angle")
        << int(T::Float) << list << "Angles" << "" << int(E::Angle) << false
        << expect("Angles", "Angles", T::Float, S::List, Q::Angle, E::Angle);
    QTest::newRow("label kept, name is key")
        << int(T::Float) << single << "Rot" << "Rotation" << int(E::Auto) << true
        << expect("Rot", "Rotation", T::Float, S::Single, Q::None, E::Auto, {}, true);
    QTest::newRow("horizontal alignment")
        << int(T::Int) << single << "Align" << "" << int(E::HorizontalAlignment) << false
        << expect("Align", "Align", T::Int, S::Choice, Q::None, E::HorizontalAlignment,
                  {"Left", "Centre", "Right", "Justify"});
    QTest::newRow("vertical alignment")
        << int(T::Int) << single << "V" << "" << int(E::VerticalAlignment) << false
        << expect("V", "V", T::Int, S::Choice, Q::None, E::VerticalAlignment,
                  {"Top", "Middle", "Bottom"});
    QTest::newRow("list style")
        << int(T::Int) << single << "L" << "" << int(E::ListStyle) << false
        << expect("L", "L", T::Int, S::Choice, Q::None, E::ListStyle,
                  {"None", "Ordered", "Unordered"});
    QTest::newRow("choice takes option values")
        << int(T::Int) << single << "Mode" << "" << int(E::Choice) << false
        << expect("Mode", "Mode", T::Text, S::Choice, Q::None, E::Choice, {1, "two"});
    QTest::newRow("font family") << int(T::Text) << single << "Font" << "" << int(E::FontFamily)
                                 << false
                                 << expect("Font", "Font", T::Text, S::Choice, Q::None,
                                           E::FontFamily);
    QTest::newRow("colour keeps shape")
        << int(T::Int) << list << "Cols" << "" << int(E::Colour) << false
        << expect("Cols", "Cols", T::Colour, S::List, Q::None, E::Colour);
    QTest::newRow("scale") << int(T::Float) << single << "S" << "" << int(E::Scale) << false
                           << expect("S", "S", T::Float, S::Single, Q::Ratio, E::Scale);
    QTest::newRow("boolean") << int(T::Int) << single << "B" << "" << int(E::Boolean) << false
                             << expect("B", "B", T::Bool, S::Single, Q::None, E::Boolean);
    QTest::newRow("multiline") << int(T::Int) << single << "M" << "" << int(E::MultilineText)
                               << false
                               << expect("M", "M", T::Text, S::Single, Q::None,
                                         E::MultilineText);
    QTest::newRow("links")
        << int(T::Reference) << list << "Members" << "" << int(E::Auto) << false
        << expect("Members", "Members", T::Reference, S::List, Q::None, E::Auto);
    QTest::newRow("vector") << int(T::Vector) << single << "P" << "" << int(E::AngleDial)
                            << false
                            << expect("P", "P", T::Vector, S::Single, Q::None, E::AngleDial);
    QTest::newRow("dpi from type") << int(T::Bool) << single << "D" << "" << int(E::Dpi)
                                   << false
                                   << expect("D", "D", T::Bool, S::Single, Q::None, E::Dpi);
    QTest::newRow("unknown kind") << int(T::Text) << list << "U" << "" << 99 << false
                                  << expect("U", "U", T::Text, S::List, Q::None, 99);
    QTest::newRow("unnamed attribute") << int(T::Float) << single << "" << "Shown"
                                       << int(E::Auto) << false
                                       << expect("", "Shown", T::Float, S::Single, Q::None,
                                                 E::Auto);
}

void tst_AttributeDefinition::attributeFromEditable()
{
    QFETCH(int, attributeType);
    QFETCH(int, attributeShape);
    QFETCH(QString, attributeName);
    QFETCH(QString, label);
    QFETCH(int, kind);
    QFETCH(bool, readOnly);
    QFETCH(AttributeDefinition, expected);

    std::unique_ptr<Attribute> attribute;
    if (attributeType >= 0) {
        AttributeDefinition d;
        d.type = AttributeType(attributeType);
        d.shape = AttributeShape(attributeShape);
        attribute = Tavrin::makeAttribute(d);
        QVERIFY(attribute);
        if (!attributeName.isEmpty()) {
            attribute->setName(attributeName);
        }
    }
    EditableAttribute editable;
    editable.label = label;
    editable.attribute = attribute.get();
    editable.kind = kind;
    editable.readOnly = readOnly;
    editable.optionValues = {1, QStringLiteral("two")};
    editable.hasRange = true;
    editable.maximum = 10.0;

    QCOMPARE(dump(Tavrin::attributeFromEditable(editable)), dump(expected));
}

void tst_AttributeDefinition::setAttributeScopeReachesLeavesOnly()
{
    AttributeDefinition inner = group(QStringLiteral("Inner"), {leaf(QStringLiteral("b"))});
    AttributeDefinition outer = group(QStringLiteral("Outer"), {leaf(QStringLiteral("a")), inner});

    setAttributeScope(outer, AttributeScope::Hidden);
    QCOMPARE(outer.scope, AttributeScope::Editable);
    QCOMPARE(outer.children[0].scope, AttributeScope::Hidden);
    QCOMPARE(outer.children[1].scope, AttributeScope::Editable);
    QCOMPARE(outer.children[1].children[0].scope, AttributeScope::Hidden);

    AttributeDefinition single = leaf(QStringLiteral("s"));
    setAttributeScope(single, AttributeScope::Uneditable);
    QCOMPARE(single.scope, AttributeScope::Uneditable);
}

QTEST_GUILESS_MAIN(tst_AttributeDefinition)
#include "tst_AttributeDefinition.moc"
