// Protects the rig load roll-up: fixture plus accessories (no weight may lower the load),
// speaker arrays with and without a flybar, and weights read from field texts.
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/Document.h"
#include "scene/assets/LoadRollup.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingDevice.h"

#include <QtTest>

#include <deque>

using namespace Tavrin;

namespace {

// Attributes the tests hang on objects; declared before the document so they outlive it.
struct AttributeStore
{
    std::deque<AttributeFloat> floats;
    std::deque<AttributeString> strings;
    std::deque<AttributeInt> ints;

    void addFloat(DocumentObject *o, const QString &name, double v)
    {
        floats.emplace_back(v);
        o->addAttribute(&floats.back(), name);
    }
    void addString(DocumentObject *o, const QString &name, const QString &v)
    {
        strings.emplace_back(v);
        o->addAttribute(&strings.back(), name);
    }
    void addInt(DocumentObject *o, const QString &name, qint32 v)
    {
        ints.emplace_back(v);
        o->addAttribute(&ints.back(), name);
    }
};

template<typename T>
T *add(Document &document)
{
    return static_cast<T *>(document.addObject(std::make_unique<T>()));
}

} // namespace

class tst_LoadRollup : public QObject
{
    Q_OBJECT

private slots:
    void fixtureTotal_data();
    void fixtureTotal();
    void speakerArray_data();
    void speakerArray();
    void attributeKg_data();
    void attributeKg();
    void memberSelfWeight();
};

void tst_LoadRollup::fixtureTotal_data()
{
    QTest::addColumn<bool>("hasSymbol");
    QTest::addColumn<double>("symbolKg");
    QTest::addColumn<QList<double>>("accessoryKg");
    QTest::addColumn<double>("total");
    QTest::newRow("fixture with clamp and barndoor") << true << 18.5 << QList<double>{0.45, 1.0}
                                                     << 19.95;
    QTest::newRow("zero and negative accessories add nothing")
        << true << 10.0 << QList<double>{0.0, -3.0, 1e-10} << 10.0;
    // A negative symbol weight must not lower a rigging load.
    QTest::newRow("negative symbol weight") << true << -2.0 << QList<double>{0.45} << 0.45;
    QTest::newRow("no symbol counts accessories") << false << 0.0 << QList<double>{0.65, 1.8}
                                                  << 2.45;
}

void tst_LoadRollup::fixtureTotal()
{
    QFETCH(bool, hasSymbol);
    QFETCH(double, symbolKg);
    QFETCH(QList<double>, accessoryKg);
    QFETCH(double, total);

    AttributeStore store;
    Document document;
    auto *device = add<LightingDevice>(document);
    // A plain equipment child first: only the fixture symbol carries the base weight.
    auto *other = add<EquipmentObject>(document);
    store.addFloat(other, "weight", 99.0);
    device->children().addLink(other);
    if (hasSymbol) {
        auto *symbol = add<FixtureSymbol>(document);
        store.addFloat(symbol, "weight", symbolKg);
        device->children().addLink(symbol);
    }
    for (double kg : accessoryKg) {
        auto *accessory = add<EquipmentObject>(document);
        store.addFloat(accessory, "weight", kg);
        device->accessories().addLink(accessory);
    }
    QVERIFY(qAbs(LoadRollup::fixtureTotalKg(device) - total) < 1e-12);
    QCOMPARE(LoadRollup::fixtureTotalKg(nullptr), 0.0);
}

void tst_LoadRollup::speakerArray_data()
{
    QTest::addColumn<int>("cabinets");
    QTest::addColumn<QString>("flybarModel");
    QTest::addColumn<double>("cabinetKg");
    QTest::addColumn<double>("total");
    QTest::newRow("8 cabinets and flybar") << 8 << "Flybar A" << 50.0 << 430.0;
    QTest::newRow("no flybar model") << 8 << "" << 50.0 << 400.0;
    QTest::newRow("negative count") << -3 << "Flybar A" << 50.0 << 30.0;
    QTest::newRow("negative cabinet weight") << 4 << "" << -50.0 << 0.0;
}

void tst_LoadRollup::speakerArray()
{
    QFETCH(int, cabinets);
    QFETCH(QString, flybarModel);
    QFETCH(double, cabinetKg);
    QFETCH(double, total);
    AttributeStore store;
    Document document;
    auto *array = add<EquipmentObject>(document);
    store.addInt(array, "cabinetCount", cabinets);
    store.addString(array, "flybarModel", flybarModel);
    store.addFloat(array, "cabinetWeight", cabinetKg);
    store.addFloat(array, "flybarWeight", 30.0);
    QCOMPARE(LoadRollup::speakerArrayTotalKg(array), total);
    QCOMPARE(LoadRollup::speakerArrayTotalKg(nullptr), 0.0);
}

void tst_LoadRollup::attributeKg_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<double>("value");
    QTest::newRow("blanks around") << "  12.5 " << true << 12.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("with unit") << "12 kg" << false << 0.0;
    QTest::newRow("zero") << "0" << true << 0.0;
}

void tst_LoadRollup::attributeKg()
{
    QFETCH(QString, text);
    QFETCH(bool, hasValue);
    AttributeStore store;
    Document document;
    auto *object = add<EquipmentObject>(document);
    store.addString(object, "load_Kg", text);
    const std::optional<double> kg = LoadRollup::attributeKg(object, "loadkg");
    QCOMPARE(kg.has_value(), hasValue);
    if (hasValue) {
        QTEST(*kg, "value");
    }
    QVERIFY(!LoadRollup::attributeKg(object, "missing"));
    QVERIFY(!LoadRollup::attributeKg(nullptr, "loadkg"));
}

void tst_LoadRollup::memberSelfWeight()
{
    AttributeStore store;
    Document document;
    auto *fallback = add<EquipmentObject>(document);
    store.addString(fallback, "selfWeight", "");
    store.addFloat(fallback, "weight", 7.0);
    QCOMPARE(LoadRollup::memberSelfKg(fallback), std::optional<double>(7.0));
    auto *zero = add<EquipmentObject>(document);
    store.addString(zero, "selfWeight", "0");
    store.addFloat(zero, "weight", 7.0);
    QCOMPARE(LoadRollup::memberSelfKg(zero), std::optional<double>(0.0));
}

QTEST_GUILESS_MAIN(tst_LoadRollup)
#include "tst_LoadRollup.moc"
