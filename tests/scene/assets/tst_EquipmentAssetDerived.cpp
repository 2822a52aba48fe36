// Protects derived equipment values: the brace that follows the chord only while it holds the
// old default, the truss, junction and accessory defaults, filling a new piece, and LED layout
// follow-ups.
#include "core/AttributeDefinition.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/Document.h"
#include "scene/assets/EquipmentAssetDerived.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/other/EquipmentObject.h"

#include <QtTest>

#include <deque>

using namespace Tavrin;

namespace {

struct Piece
{
    std::deque<AttributeFloat> floats;
    std::deque<AttributeString> strings;
    std::deque<AttributeInt> ints;
    EquipmentObject *object = nullptr;

    void addFloat(const QString &name, double v)
    {
        floats.emplace_back(v);
        object->addAttribute(&floats.back(), name);
    }
    void addString(const QString &name, const QString &v)
    {
        strings.emplace_back(v);
        object->addAttribute(&strings.back(), name);
    }
    void addInt(const QString &name, qint32 v)
    {
        ints.emplace_back(v);
        object->addAttribute(&ints.back(), name);
    }
    double value(const QString &name) const
    {
        return object->attributeByName(name)->toVariant().toDouble();
    }
};

} // namespace

class tst_EquipmentAssetDerived : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerSceneDataTypes(); }
    void braceFollowsChord_data();
    void braceFollowsChord();
    void defaults_data();
    void defaults();
    void accessoryBodyLength_data();
    void accessoryBodyLength();
    void fillNewTruss();
    void ledLayoutFollows();
};

void tst_EquipmentAssetDerived::braceFollowsChord_data()
{
    QTest::addColumn<double>("previousChord");
    QTest::addColumn<double>("newChord");
    QTest::addColumn<double>("brace");
    QTest::addColumn<double>("expectedBrace");
    QTest::newRow("default follows") << 500.0 << 480.0 << 275.0 << 264.0;
    QTest::newRow("hand-set brace stays") << 500.0 << 480.0 << 250.0 << 250.0;
    QTest::newRow("from unset chord") << 0.0 << 400.0 << 275.0 << 220.0;
    QTest::newRow("unset brace never follows") << 500.0 << 480.0 << 0.0 << 0.0;
}

void tst_EquipmentAssetDerived::braceFollowsChord()
{
    QFETCH(double, previousChord);
    QFETCH(double, newChord);
    QFETCH(double, brace);
    Piece piece;
    Document document;
    piece.object =
        static_cast<EquipmentObject *>(document.addObject(std::make_unique<EquipmentObject>()));
    piece.addString("crossSectionShape", "Square");
    piece.addFloat("chordDiameter", newChord);
    piece.addFloat("braceDiameter", brace);
    EquipmentAsset::writeDerivedValues(piece.object, "chordDiameter", previousChord);
    QTEST(piece.value("braceDiameter"), "expectedBrace");
}

void tst_EquipmentAssetDerived::defaults_data()
{
    QTest::addColumn<QStringList>("shape"); // attribute names the piece has besides the key
    QTest::addColumn<QString>("cornerStyle");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("expected"); // -1: no default
    const QStringList truss{"crossSectionShape", "braceDiameter"};
    QTest::newRow("chord") << truss << ""
                           << "chordDiameter" << 500.0;
    QTest::newRow("brace") << truss << ""
                           << "braceDiameter" << 275.0;
    QTest::newRow("braces per metre") << truss << ""
                                      << "bracesPerMetre" << 2.0;
    QTest::newRow("no truss no chord") << QStringList() << ""
                                       << "chordDiameter" << -1.0;
    QTest::newRow("hinge angle") << QStringList{"hingeLengths"} << ""
                                 << "maxHingeAngle" << 2.356194490192345;
    QTest::newRow("hinge leg") << QStringList{"hingeLengths"} << ""
                               << "legLength" << 5000.0;
    QTest::newRow("junction leg") << QStringList{"legDirections"} << "Mitre"
                                  << "legLength" << 5000.0;
    QTest::newRow("junction empty style") << QStringList{"legDirections"} << ""
                                          << "legLength" << 5000.0;
    QTest::newRow("box junction") << QStringList{"legDirections"} << "box corner"
                                  << "legLength" << -1.0;
    QTest::newRow("junction angle") << QStringList{"legDirections"} << ""
                                    << "angle" << 1.5707963267948966;
    QTest::newRow("arc is no hinge") << QStringList{"arcAngle", "radius", "hingeLengths"} << ""
                                     << "maxHingeAngle" << -1.0;
}

void tst_EquipmentAssetDerived::defaults()
{
    QFETCH(QStringList, shape);
    QFETCH(QString, cornerStyle);
    QFETCH(QString, key);
    QFETCH(double, expected);
    Piece piece;
    Document document;
    piece.object =
        static_cast<EquipmentObject *>(document.addObject(std::make_unique<EquipmentObject>()));
    for (const QString &name : shape) {
        if (name == QLatin1String("legDirections") || name == QLatin1String("crossSectionShape")) {
            piece.addString(name, QString());
        } else if (name != key) {
            piece.addFloat(name, 0.0);
        }
    }
    piece.addString("cornerStyle", cornerStyle);
    if (!piece.object->attributeByName(key)) {
        piece.addFloat(key, 0.0);
    }
    const std::optional<double> value = EquipmentAsset::derivedDefault(piece.object, key);
    QCOMPARE(value.has_value(), expected >= 0.0);
    if (value) {
        QCOMPARE(*value, expected);
    }
}

void tst_EquipmentAssetDerived::accessoryBodyLength_data()
{
    QTest::addColumn<QString>("accessoryKind");
    QTest::addColumn<QVariantList>("overallDimensions"); // empty: no such attribute
    QTest::addColumn<double>("bodyLength");
    QTest::addColumn<bool>("junction");
    QTest::addColumn<double>("expected"); // -1: no default
    QTest::newRow("base plate") << "Base Plate" << QVariantList() << 0.0 << false << 1000.0;
    QTest::newRow("base plate, overall height")
        << "Base Plate" << QVariantList{0.0, 0.0, 1200.0} << 0.0 << false << 1100.0;
    QTest::newRow("coupler") << "coupler" << QVariantList() << 0.0 << false << 500.0;
    QTest::newRow("gate, overall length")
        << "Gate" << QVariantList{4000.0} << 0.0 << false << 4000.0;
    QTest::newRow("dolly has none") << "Dolly" << QVariantList() << 0.0 << false << -1.0;
    QTest::newRow("unknown kind has none") << "Cart" << QVariantList() << 0.0 << false << -1.0;
    QTest::newRow("set length") << "Coupler" << QVariantList() << 800.0 << false << -1.0;
    QTest::newRow("junction is no accessory") << "Coupler" << QVariantList() << 0.0 << true << -1.0;
}

void tst_EquipmentAssetDerived::accessoryBodyLength()
{
    QFETCH(QString, accessoryKind);
    QFETCH(QVariantList, overallDimensions);
    QFETCH(double, bodyLength);
    QFETCH(bool, junction);
    QFETCH(double, expected);
    Piece piece;
    Document document;
    piece.object =
        static_cast<EquipmentObject *>(document.addObject(std::make_unique<EquipmentObject>()));
    piece.addString("accessoryKind", accessoryKind);
    piece.addFloat("bodyLength", bodyLength);
    if (!overallDimensions.isEmpty()) {
        AttributeDefinition leaf;
        leaf.key = "overallDimensions";
        leaf.type = AttributeType::Float;
        leaf.shape = AttributeShape::List;
        piece.object->addDynamicAttribute(leaf)->fromVariant(overallDimensions);
    }
    if (junction) {
        piece.addString("legDirections", QString());
    }
    const std::optional<double> value = EquipmentAsset::derivedDefault(piece.object, "bodyLength");
    QCOMPARE(value.has_value(), expected >= 0.0);
    if (value) {
        QCOMPARE(*value, expected);
    }
    // Only shown as a default, never filled in.
    EquipmentAsset::fillDerivedDefaults(piece.object);
    QCOMPARE(piece.value("bodyLength"), bodyLength);
}

void tst_EquipmentAssetDerived::fillNewTruss()
{
    Piece piece;
    Document document;
    piece.object =
        static_cast<EquipmentObject *>(document.addObject(std::make_unique<EquipmentObject>()));
    piece.addString("crossSectionShape", "Triangle");
    piece.addFloat("chordDiameter", 0.0);
    piece.addFloat("braceDiameter", std::numeric_limits<double>::quiet_NaN());
    piece.addFloat("bracesPerMetre", 0.0);
    piece.addFloat("maxHingeAngle", 0.0);
    piece.addFloat("legLength", 0.0);
    piece.addFloat("hingeLengths", 0.0);
    EquipmentAsset::fillDerivedDefaults(piece.object);
    QCOMPARE(piece.value("chordDiameter"), 500.0);
    QCOMPARE(piece.value("braceDiameter"), 275.0);
    QCOMPARE(piece.value("bracesPerMetre"), 2.0);
    QCOMPARE(piece.value("maxHingeAngle"), 2.356194490192345);
    QCOMPARE(piece.value("legLength"), 0.0); // shown as a default, never filled in
    // A set value is not a derived default.
    QVERIFY(!EquipmentAsset::derivedDefault(piece.object, "chordDiameter"));
}

void tst_EquipmentAssetDerived::ledLayoutFollows()
{
    Piece piece;
    Document document;
    piece.object =
        static_cast<EquipmentObject *>(document.addObject(std::make_unique<EquipmentObject>()));
    piece.addInt("panelCountH", 10);
    piece.addFloat("panelWidth", 5000.0);
    piece.addFloat("physicalWidth", 40000.0);
    piece.addFloat("pixelPitch", 26.0);
    piece.addInt("resolutionW", 1538);

    // Not an LED screen yet: nothing follows.
    EquipmentAsset::writeDerivedValues(piece.object, "panelCountH", 8);
    QCOMPARE(piece.value("physicalWidth"), 40000.0);

    piece.object->objectType().setLink(document.addObjectType("LED Screen"));
    QVERIFY(EquipmentAsset::isLedScreenHost(piece.object));
    EquipmentAsset::writeDerivedValues(piece.object, "panelCountH", 8);
    QCOMPARE(piece.value("physicalWidth"), 50000.0);
    QCOMPARE(piece.value("resolutionW"), 1923.0);

    piece.object->attributeByName("physicalWidth")->fromVariant(39000.0);
    EquipmentAsset::normalizeDerivedValues(piece.object);
    QCOMPARE(piece.value("physicalWidth"), 50000.0);
}

QTEST_GUILESS_MAIN(tst_EquipmentAssetDerived)
#include "tst_EquipmentAssetDerived.moc"
