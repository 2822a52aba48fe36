// Every primitive and dimension is created by its type name with its default label and
// attributes in order, and its saved map holds one value per name that reads back unchanged.

#include "PrimitiveTestSupport.h"
#include "core/AttributeLink.h"
#include "core/DocumentObjectFactory.h"
#include "core/Transaction.h"
#include "core/VariantCompare.h"
#include "scene/objects/2d/DimensionLinearObject.h"
#include "scene/objects/2d/DimensionRadiusObject.h"
#include "scene/objects/2d/ImageObject.h"
#include "scene/objects/2d/PdfObject.h"
#include "scene/objects/2d/TextObject.h"

#include <QTest>

#include <memory>

using namespace Tavrin;

namespace {

std::unique_ptr<DocumentObject> create(const QString &typeName)
{
    return std::unique_ptr<DocumentObject>(DocumentObjectFactory::create(typeName));
}

// The names registered after the given one, in order.
QStringList namesAfter(const DocumentObject &object, const QString &last)
{
    QStringList names;
    bool after = false;
    for (const Attribute *attribute : object.attributes()) {
        if (after) {
            names.append(attribute->name());
        } else if (attribute->name() == last) {
            after = true;
        }
    }
    return names;
}

QStringList duplicateNames(const DocumentObject &object)
{
    QStringList seen, duplicates;
    for (const Attribute *attribute : object.attributes()) {
        if (seen.contains(attribute->name())) {
            duplicates.append(attribute->name());
        }
        seen.append(attribute->name());
    }
    return duplicates;
}

// What a load does with a saved map: create, materialise, apply, add, resolve, assign.
DocumentObject *load(Document &doc, const QString &typeName, const QVariantMap &state)
{
    std::unique_ptr<DocumentObject> object = create(typeName);
    object->materializeDynamicAttributes(state);
    object->attributesFromVariantMap(state);
    DocumentObject *raw = doc.addObject(std::move(object));
    for (Attribute *attribute : raw->attributes()) {
        attribute->resolveLinkPointers(&doc);
    }
    raw->onAssignedToContainer();
    return raw;
}

const QStringList kDimensionBase{
    "OverrideText", "FontSize", "FontFamily", "FontBold", "FontItalic", "FontUnderline",
    "FontStrikethrough", "TextColor", "Alignment", "ArrowSize", "StrokeColor", "Unit",
    "Precision", "MeasurementScale", "Rounding", "TextPrefix", "TextSuffix",
    "SuppressTrailingZeros", "TextOffset", "Endpoint1Viewport", "Endpoint1SourceObjectId",
    "Endpoint1SourceInstanceId", "Endpoint1FeatureId", "Endpoint1SourceCoordinate",
    "Endpoint1Valid", "Endpoint2Viewport", "Endpoint2SourceObjectId",
    "Endpoint2SourceInstanceId", "Endpoint2FeatureId", "Endpoint2SourceCoordinate",
    "Endpoint2Valid"};

const QStringList kLinearOwn{"Point1", "Point2", "LinePoint", "DimLineAngle", "ExtLine1",
                             "ExtLine2", "DimLine", "Arrow1", "Arrow2", "LabelText"};

} // namespace

class tst_PrimitiveTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void defaults_data();
    void defaults();
    void savedMapReadsBack_data();
    void savedMapReadsBack();
    void dimensionLabelLinkKeepsItsOwnName();
    void olderFileLabelLinkReadsAsLink();
    void imagesUseTheBaseSourceFile_data();
    void imagesUseTheBaseSourceFile();
};

void tst_PrimitiveTypes::defaults_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("ownAttributes");

    const QString h = QStringLiteral("ExtrudeHeight");
    QTest::newRow("line") << "LineObject" << "Line" << false << h
                          << QStringList{"StartPoint", "EndPoint"};
    QTest::newRow("circle") << "CircleObject" << "Circle" << true << h
                            << QStringList{"Center", "Radius"};
    QTest::newRow("sphere") << "SphereObject" << "Sphere" << true << h
                            << QStringList{"Center", "Radius"};
    QTest::newRow("ellipse") << "EllipseObject" << "Ellipse" << true << h
                             << QStringList{"Semi-Major", "Semi-Minor"};
    QTest::newRow("rectangle") << "RectangleObject" << "Rectangle" << true << h
                               << QStringList{"Corner1", "Corner2"};
    QTest::newRow("arc") << "ArcObject" << "Arc" << true << h
                         << QStringList{"Center", "Radius", "StartAngle", "EndAngle",
                                        "MidParam", "FillMode"};
    QTest::newRow("polyline") << "PolylineObject" << "Polyline" << false << h
                              << QStringList{"Points", "Bulges"};
    QTest::newRow("spline") << "SplineObject" << "Spline" << false << h
                            << QStringList{"FitPts", "BegTanVec", "EndTanVec"};
    QTest::newRow("text") << "TextObject" << "Text" << false << h
                          << QStringList{"TopLeft", "Width", "Height", "RichText", "FontSize",
                                         "FontFamily", "FontBold", "FontItalic",
                                         "FontUnderline", "FontStrikethrough", "TextColor",
                                         "Alignment", "ListType", "VerticalAnchor",
                                         "RunsMetadata", "BlocksMetadata", "IsDynamic",
                                         "DynamicTag", "DynamicPrompt", "DynamicDefault",
                                         "DynamicFlags"};
    QTest::newRow("image") << "ImageObject" << "Image" << false << h
                           << QStringList{"Width", "Height", "Aspect", "LockAspect",
                                          "SourceAssetId"};
    QTest::newRow("pdf") << "PdfObject" << "PDF Page" << false << h
                         << QStringList{"Width", "Height", "PageNumber", "SourceAssetId"};
    QTest::newRow("point") << "PointObject" << "Point" << false << h
                           << QStringList{"MarkerSize"};
    QTest::newRow("construction line") << "ConstructionLineObject" << "Construction Line"
                                       << false << h << QStringList{"Direction", "Infinite"};
    QTest::newRow("hatch") << "HatchObject" << "Hatch" << true << h
                           << QStringList{"Points", "LoopSizes"};
    QTest::newRow("linear dimension") << "DimensionLinearObject" << "Linear Dimension" << false
                                      << "Children" << kDimensionBase + kLinearOwn;
    QTest::newRow("aligned dimension") << "DimensionAlignedObject" << "Aligned Dimension"
                                       << false << "Children" << kDimensionBase + kLinearOwn;
    QTest::newRow("radius dimension")
        << "DimensionRadiusObject" << "Radius Dimension" << false << "Children"
        << kDimensionBase + QStringList{"ArcPoint", "LeaderLength", "RadialLine", "LeaderLine",
                                        "Arrow", "LabelText"};
}

void tst_PrimitiveTypes::defaults()
{
    QFETCH(QString, typeName);
    QFETCH(QString, label);
    QFETCH(bool, closed);
    QFETCH(QString, after);
    QFETCH(QStringList, ownAttributes);

    const std::unique_ptr<DocumentObject> object = create(typeName);
    QVERIFY(object);
    QCOMPARE(object->typeName(), typeName);
    QCOMPARE(object->label().value(), label);
    QCOMPARE(namesAfter(*object, after), ownAttributes);
    QCOMPARE(duplicateNames(*object), QStringList());
    if (Attribute *isClosed = object->attributeByName(QStringLiteral("IsClosed"))) {
        QCOMPARE(isClosed->toVariant().toBool(), closed);
    }
    // Constructed outside a document: nothing is stamped.
    for (const Attribute *attribute : object->attributes()) {
        QCOMPARE(attribute->modifiedTime(), quint32(0));
    }
}

void tst_PrimitiveTypes::savedMapReadsBack_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QVariantMap>("changes");

    const QVariantList v{1.5, -2.25, 3.0};
    const QVariantList points{QVariantList{0.0, 0.0, 1.0}, QVariantList{200.0, 0.0, 1.0},
                              QVariantList{200.0, 50.0, 2.0}};
    QTest::newRow("line") << "LineObject" << QVariantMap{{"StartPoint", v}, {"Location", v}};
    QTest::newRow("circle") << "CircleObject" << QVariantMap{{"Radius", 12.5}};
    QTest::newRow("sphere") << "SphereObject" << QVariantMap{{"Radius", 7.0}};
    QTest::newRow("ellipse") << "EllipseObject"
                             << QVariantMap{{"Semi-Major", 4.0}, {"Semi-Minor", 9.0}};
    QTest::newRow("rectangle") << "RectangleObject" << QVariantMap{{"Corner2", v}};
    QTest::newRow("arc") << "ArcObject"
                         << QVariantMap{{"EndAngle", 2.0}, {"FillMode", 0}, {"MidParam", 0.25}};
    QTest::newRow("polyline") << "PolylineObject"
                              << QVariantMap{{"Points", points},
                                             {"Bulges", QVariantList{0.5, -1.0}},
                                             {"IsClosed", true}};
    QTest::newRow("spline") << "SplineObject"
                            << QVariantMap{{"FitPts", points}, {"EndTanVec", v}};
    QTest::newRow("text") << "TextObject"
                          << QVariantMap{{"RichText", "<p>a &lt; b</p>"}, {"Width", 100.0},
                                         {"DynamicFlags", 3}};
    QTest::newRow("image") << "ImageObject"
                           << QVariantMap{{"SourceFile", "/tmp/logo.png"}, {"Aspect", 2.0},
                                          {"SourceAssetId", "abc"}};
    QTest::newRow("pdf") << "PdfObject"
                         << QVariantMap{{"SourceFile", "/tmp/plan.pdf"}, {"PageNumber", 3}};
    QTest::newRow("point") << "PointObject" << QVariantMap{{"MarkerSize", 10.0}};
    QTest::newRow("construction line") << "ConstructionLineObject"
                                       << QVariantMap{{"Infinite", false}, {"Direction", v}};
    QTest::newRow("hatch") << "HatchObject"
                           << QVariantMap{{"Points", points}, {"LoopSizes", QVariantList{3.0}}};
    QTest::newRow("linear dimension")
        << "DimensionLinearObject"
        << QVariantMap{{"Point2", v}, {"OverrideText", "x"}, {"Endpoint2Valid", false}};
    QTest::newRow("aligned dimension") << "DimensionAlignedObject"
                                       << QVariantMap{{"Point1", v}, {"Precision", 3}};
    QTest::newRow("radius dimension") << "DimensionRadiusObject"
                                      << QVariantMap{{"ArcPoint", v}, {"LeaderLength", 4.0}};
}

void tst_PrimitiveTypes::savedMapReadsBack()
{
    QFETCH(QString, typeName);
    QFETCH(QVariantMap, changes);

    const std::unique_ptr<DocumentObject> original = create(typeName);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        Attribute *attribute = original->attributeByName(it.key());
        QVERIFY2(attribute, qPrintable(it.key()));
        attribute->fromVariant(it.value());
    }
    const QVariantMap saved = original->attributesToPersistentMap();
    QCOMPARE(saved.size(), qsizetype(original->attributes().size()));

    const std::unique_ptr<DocumentObject> copy = create(typeName);
    copy->materializeDynamicAttributes(saved);
    copy->attributesFromVariantMap(saved);
    const QVariantMap reread = copy->attributesToPersistentMap();
    QCOMPARE(reread.keys(), saved.keys());
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        QVERIFY2(variantsEqual(reread.value(it.key()), it.value()), qPrintable(it.key()));
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        QVERIFY2(variantsEqual(copy->attributeByName(it.key())->toVariant(),
                               original->attributeByName(it.key())->toVariant()),
                 qPrintable(it.key()));
    }
}

void tst_PrimitiveTypes::dimensionLabelLinkKeepsItsOwnName()
{
    Document doc;
    auto *dimension = SceneTest::add<DimensionLinearObject>(doc);
    auto *text = SceneTest::add<TextObject>(doc);

    doc.openTransaction(QStringLiteral("Link label"));
    dimension->labelLink().setLink(text);
    dimension->label().setValue(QStringLiteral("Stage width"));
    doc.commitTransaction();

    const QVariantMap saved = dimension->attributesToPersistentMap();
    QCOMPARE(saved.value(QStringLiteral("Label")).toString(), QStringLiteral("Stage width"));
    QCOMPARE(saved.value(DimensionObject::kLabelLinkName).toString(), text->id().toString());

    // Undo finds attributes by name: both must come back, each to its own value.
    doc.undo();
    QCOMPARE(dimension->label().value(), QStringLiteral("Linear Dimension"));
    QVERIFY(dimension->labelLink().targetId().isNull());
    doc.redo();
    QCOMPARE(dimension->label().value(), QStringLiteral("Stage width"));
    QCOMPARE(dimension->labelLink().targetId(), text->id());

    auto *reloaded = static_cast<DimensionLinearObject *>(
        load(doc, QStringLiteral("DimensionLinearObject"), saved));
    QCOMPARE(reloaded->label().value(), QStringLiteral("Stage width"));
    QCOMPARE(reloaded->labelLink().target(), text);
}

void tst_PrimitiveTypes::olderFileLabelLinkReadsAsLink()
{
    Document doc;
    auto *text = SceneTest::add<TextObject>(doc);
    for (const QString type : {"DimensionLinearObject", "DimensionRadiusObject"}) {
        QVariantMap older = create(type)->attributesToPersistentMap();
        older.remove(DimensionObject::kLabelLinkName);
        older.insert(QStringLiteral("Label"), text->id().toString());

        auto *dimension = static_cast<DimensionObject *>(load(doc, type, older));
        QCOMPARE(dimension->labelObject(), text);
        QVERIFY(!dimension->label().value().contains(text->id().toString()));
        QVERIFY(dimension->label().value().endsWith(QStringLiteral("Dimension")));
        // Saved again, the two values go under their own names.
        const QVariantMap saved = dimension->attributesToPersistentMap();
        QCOMPARE(saved.value(DimensionObject::kLabelLinkName).toString(), text->id().toString());
        QCOMPARE(saved.value(QStringLiteral("Label")).toString(), dimension->label().value());
    }

    // A label text that is no id stays the label.
    QVariantMap named = create(QStringLiteral("DimensionLinearObject"))->attributesToPersistentMap();
    named.remove(DimensionObject::kLabelLinkName);
    named.insert(QStringLiteral("Label"), QStringLiteral("Truss span"));
    auto *dimension = static_cast<DimensionObject *>(
        load(doc, QStringLiteral("DimensionLinearObject"), named));
    QCOMPARE(dimension->label().value(), QStringLiteral("Truss span"));
    QVERIFY(!dimension->labelObject());
}

void tst_PrimitiveTypes::imagesUseTheBaseSourceFile_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::newRow("image") << "ImageObject";
    QTest::newRow("pdf") << "PdfObject";
}

void tst_PrimitiveTypes::imagesUseTheBaseSourceFile()
{
    QFETCH(QString, typeName);
    Document doc;
    auto *object = static_cast<SceneObject *>(doc.addObject(create(typeName)));
    QCOMPARE(object->attributeByName(QStringLiteral("SourceFile")), &object->sourceFile());

    doc.openTransaction(QStringLiteral("Place"));
    object->sourceFile().setValue(QStringLiteral("/shows/logo.png"));
    doc.commitTransaction();
    QCOMPARE(object->attributesToPersistentMap().value(QStringLiteral("SourceFile")).toString(),
             QStringLiteral("/shows/logo.png"));
    doc.undo();
    QCOMPARE(object->sourceFile().value(), QString());
}

QTEST_GUILESS_MAIN(tst_PrimitiveTypes)
#include "tst_PrimitiveTypes.moc"
