// Protects the auto-rig set-up record: bounds applied on reading, JSON round trip, the library
// wrapper, and fill attributes (name wins over JSON, emptied fills not saved, recreated on load).
#include "core/Document.h"
#include "core/DocumentObjectFactory.h"
#include "scene/data/AutoRigSetup.h"
#include "scene/data/SceneDataTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace Tavrin;

class tst_AutoRigSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerSceneDataTypes(); }
    void defaultsAndRoundTrip();
    void boundsOnReading_data();
    void boundsOnReading();
    void libraryWrapper();
    void fillsNameWinsAndLegacySkipped();
    void setFillsEmptiesAndSaves();
    void loadRecreatesFillAttributes();
    void findOrCreateOnce();
};

void tst_AutoRigSetup::defaultsAndRoundTrip()
{
    QCOMPARE(AutoRig::Setup::fromJson(QJsonObject()), AutoRig::Setup());
    AutoRig::Setup s;
    s.name = "Front truss";
    AutoRig::FixtureRule r;
    r.name = "Spot";
    r.mode = 1;
    r.spacing = 7500;
    r.chord = 3;
    r.aim = 2;
    r.tilt = 45;
    s.rules = {r, AutoRig::FixtureRule()};
    s.endMargin = 0;
    s.wholeRun = false;
    s.patch.route = 8;
    s.patch.rotation = 3;
    s.patch.address = 512;
    s.patch.universePerType = true;
    s.link = 2;
    QCOMPARE(AutoRig::Setup::fromJson(s.toJson()), s);

    // A rule without an id gets a new one on every read.
    const QJsonObject bare{{"rules", QJsonArray{QJsonObject{{"name", "A"}}}}};
    const QString a = AutoRig::Setup::fromJson(bare).rules.value(0).ruleId;
    const QString b = AutoRig::Setup::fromJson(bare).rules.value(0).ruleId;
    QVERIFY(!a.isEmpty() && a != b && !a.startsWith('{'));
}

void tst_AutoRigSetup::boundsOnReading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    QTest::newRow("quantity 0") << R"({"rules":[{"quantity":0}]})" << "quantity" << 1.0;
    QTest::newRow("spacing -5") << R"({"rules":[{"spacing":-5}]})" << "spacing" << 5000.0;
    QTest::newRow("tilt 120") << R"({"rules":[{"tilt":120}]})" << "tilt" << 90.0;
    QTest::newRow("tilt -3") << R"({"rules":[{"tilt":-3}]})" << "tilt" << 0.0;
    QTest::newRow("chord 4") << R"({"rules":[{"chord":4}]})" << "chord" << 0.0;
    QTest::newRow("mode as text") << R"({"rules":[{"mode":"1"}]})" << "mode" << 0.0;
    QTest::newRow("quantity fraction") << R"({"rules":[{"quantity":2.5}]})" << "quantity" << 4.0;
    QTest::newRow("address 600") << R"({"patch":{"address":600}})" << "address" << 512.0;
    QTest::newRow("universe 0") << R"({"patch":{"universe":0}})" << "universe" << 1.0;
    QTest::newRow("route 12") << R"({"patch":{"route":12}})" << "route" << 5.0;
    QTest::newRow("rotation 7") << R"({"patch":{"rotation":7}})" << "rotation" << 3.0;
    QTest::newRow("rotation -2") << R"({"patch":{"rotation":-2}})" << "rotation" << 0.0;
    QTest::newRow("patch as array") << R"({"patch":[{"route":7}]})" << "route" << 5.0;
    QTest::newRow("endMargin -1") << R"({"endMargin":-1})" << "endMargin" << 0.0;
    QTest::newRow("link 3") << R"({"link":3})" << "link" << 0.0;
}

void tst_AutoRigSetup::boundsOnReading()
{
    QFETCH(QString, json);
    QFETCH(QString, field);
    const AutoRig::Setup s =
        AutoRig::Setup::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    const AutoRig::FixtureRule r = s.rules.value(0);
    const QHash<QString, double> values{
        {"quantity", r.quantity},         {"spacing", r.spacing},
        {"tilt", r.tilt},                 {"chord", r.chord},
        {"mode", r.mode},                 {"address", s.patch.address},
        {"universe", s.patch.universe},   {"route", s.patch.route},
        {"rotation", s.patch.rotation},   {"endMargin", s.endMargin},
        {"link", s.link}};
    QTEST(values.value(field), "expected");
}

void tst_AutoRigSetup::libraryWrapper()
{
    AutoRig::Setup s;
    s.name = "Saved";
    const QJsonObject wrapped = AutoRig::setupToLibraryJson(s);
    QCOMPARE(wrapped.value("kind").toString(), QStringLiteral("auto-rig-setup"));
    QCOMPARE(wrapped.value("version").toInt(), 1);
    AutoRig::Setup read;
    QVERIFY(AutoRig::setupFromLibraryJson(wrapped, read));
    QCOMPARE(read, s);

    AutoRig::Setup untouched;
    untouched.name = "keep";
    QJsonObject wrongCase = wrapped;
    wrongCase["kind"] = "Auto-Rig-Setup";
    QVERIFY(!AutoRig::setupFromLibraryJson(wrongCase, untouched));
    QJsonObject noSetup = wrapped;
    noSetup["setup"] = QJsonArray();
    QVERIFY(!AutoRig::setupFromLibraryJson(noSetup, untouched));
    QCOMPARE(untouched.name, QStringLiteral("keep"));
}

void tst_AutoRigSetup::fillsNameWinsAndLegacySkipped()
{
    AutoRigSetup object;
    object.fillAttribute("Fill_X")->fromVariant(
        R"({"fillId":"Y","members":["m1",3],"fixtures":[{"id":"f1","rule":"r1"},{"id":""}]})");
    object.fillAttribute("Fill_E")->fromVariant(QString());
    object.fillsJson().fromVariant(
        R"([{"fillId":"X","members":["old"]},{"fillId":"E"},{"fillId":"Z"},{"fillId":""}])");
    const QList<AutoRig::FillRecord> fills = object.fills();
    QCOMPARE(fills.size(), 2);
    QCOMPARE(fills[0].fillId, QStringLiteral("X"));
    QCOMPARE(fills[0].members, QStringList({"m1", ""}));
    QCOMPARE(fills[0].fixtures.size(), 1);
    QCOMPARE(fills[0].fixtures[0], qMakePair(QStringLiteral("f1"), QStringLiteral("r1")));
    QCOMPARE(fills[1].fillId, QStringLiteral("Z"));
}

void tst_AutoRigSetup::setFillsEmptiesAndSaves()
{
    Document document;
    AutoRigSetup *object = AutoRigSetup::findOrCreate(&document);
    AutoRig::FillRecord a;
    a.fillId = "A";
    a.members = {"m"};
    AutoRig::FillRecord fresh;
    object->setFills({a, fresh});
    QCOMPARE(object->fills().size(), 2);
    QVERIFY(!object->fills()[1].fillId.isEmpty());
    QVERIFY(object->attributesToPersistentMap().contains("Fill_A"));

    object->fillsJson().setValue(R"([{"fillId":"L"}])");
    object->setFills({});
    QVERIFY(object->fills().isEmpty());
    QVERIFY(object->fillsJson().value().isEmpty());
    const QVariantMap saved = object->attributesToPersistentMap();
    for (const QString &key : saved.keys()) {
        QVERIFY2(!key.startsWith("Fill_"), qPrintable(key));
    }
    QVERIFY(saved.contains("SetupJson") && saved.contains("FillsJson"));
}

void tst_AutoRigSetup::loadRecreatesFillAttributes()
{
    AutoRigSetup source;
    AutoRig::FillRecord a;
    a.fillId = "A";
    AutoRig::FillRecord b;
    b.fillId = "B";
    b.fixtures = {{"f", "r"}};
    source.setFills({a, b});
    AutoRig::Setup s;
    s.name = "S";
    source.setSetup(s);
    const QVariantMap state = source.attributesToPersistentMap();

    std::unique_ptr<DocumentObject> loaded(DocumentObjectFactory::create("AutoRigSetup"));
    QVERIFY(loaded);
    loaded->materializeDynamicAttributes(state);
    loaded->attributesFromVariantMap(state);
    auto *copy = qobject_cast<AutoRigSetup *>(loaded.get());
    QVERIFY(copy);
    QCOMPARE(copy->fills(), source.fills());
    QCOMPARE(copy->setup(), s);
}

void tst_AutoRigSetup::findOrCreateOnce()
{
    QVERIFY(!AutoRigSetup::findOrCreate(nullptr));
    Document document;
    QVERIFY(!AutoRigSetup::find(&document));
    AutoRigSetup *first = AutoRigSetup::findOrCreate(&document);
    QVERIFY(first);
    QCOMPARE(AutoRigSetup::findOrCreate(&document), first);
    QCOMPARE(AutoRigSetup::find(&document), first);
    first->setupJson().setValue("not json");
    QCOMPARE(first->setup(), AutoRig::Setup());
}

QTEST_GUILESS_MAIN(tst_AutoRigSetup)
#include "tst_AutoRigSetup.moc"
