// Presets survive their JSON form, read the older truss profile kind, keep malformed segment
// entries recognisable, write only values an attribute's kind can take, and never carry a
// pipe's trim height.
#include "scene/data/SchemaPreset.h"

#include "core/AttributeBool.h"
#include "core/AttributeContainer.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Tavrin;

namespace {

// A bare attribute holder outside any document, so setters neither record nor signal.
struct Bag : AttributeContainer
{
    AttributeFloat floating;
    AttributeInt integer;
    AttributeBool boolean;
    AttributeString string;
    AttributeFloatList list;

    Bag()
    {
        addAttribute(&floating, QStringLiteral("f"));
        addAttribute(&integer, QStringLiteral("i"));
        addAttribute(&boolean, QStringLiteral("b"));
        addAttribute(&string, QStringLiteral("s"));
        addAttribute(&list, QStringLiteral("l"));
    }
};

QJsonObject objectOf(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

class tst_SchemaPreset : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void jsonRoundTrip();
    void pipeTrimHeightNeverTravels();
    void trussProfile();
    void invalidTexts_data();
    void invalidTexts();
    void segments_data();
    void segments();
    void applyTo_data();
    void applyTo();
    void accessorsCheckTheJsonKind();
    void leafAndUnknownKeysSearchTheResolvedSeed();
};

void tst_SchemaPreset::jsonRoundTrip()
{
    SchemaPreset preset;
    preset.type = QStringLiteral("Straight Truss");
    preset.name = QStringLiteral("F34 3m");
    preset.values = objectOf(QStringLiteral(R"({"width":290,"length":3000})"));

    const QString json = preset.toGeometryJson();
    QCOMPARE(json, QStringLiteral(R"({"kind":"schema-preset","name":"F34 3m",)"
                                  R"("type":"Straight Truss","values":{"length":3000,"width":290}})"));
    QCOMPARE(SchemaPreset::fromGeometryJson(json), std::optional<SchemaPreset>(preset));

    preset.id = QStringLiteral("row-9");
    preset.segments = {{QStringLiteral("a"), 4}, {QStringLiteral("b"), 1}};
    const QString withSet = preset.toGeometryJson();
    QVERIFY(withSet.contains(QLatin1String(R"("id":"row-9")")));
    QVERIFY(withSet.contains(
        QLatin1String(R"("segments":[{"count":4,"row":"a"},{"count":1,"row":"b"}])")));
    QCOMPARE(SchemaPreset::fromGeometryJson(withSet), std::optional<SchemaPreset>(preset));
}

void tst_SchemaPreset::pipeTrimHeightNeverTravels()
{
    SchemaPreset pipe;
    pipe.type = QStringLiteral("Lighting Position (Pipe)");
    pipe.values = objectOf(QStringLiteral(R"({"trimHeight":6000,"diameter":48})"));

    QVERIFY(!pipe.toGeometryJson().contains(QLatin1String("trimHeight")));
    QVERIFY(!SchemaPreset::leaf(pipe.type, QStringLiteral("trimHeight")));
    QVERIFY(SchemaPreset::leaf(pipe.type, QStringLiteral("diameter")));
    // The pipe schema does have the leaf, so the key is not unknown.
    QVERIFY(pipe.unknownKeys().isEmpty());

    struct PipeBag : AttributeContainer
    {
        AttributeFloat trim;
        AttributeFloat diameter;
        PipeBag()
        {
            addAttribute(&trim, QStringLiteral("trimHeight"));
            addAttribute(&diameter, QStringLiteral("diameter"));
        }
    } bag;
    pipe.applyTo(&bag);
    QCOMPARE(bag.trim.value(), 0.0);
    QCOMPARE(bag.diameter.value(), 48.0);

    // Another type's trim height is an ordinary value.
    SchemaPreset truss = pipe;
    truss.type = QStringLiteral("Straight Truss");
    QVERIFY(truss.toGeometryJson().contains(QLatin1String("trimHeight")));
}

void tst_SchemaPreset::trussProfile()
{
    const auto preset = SchemaPreset::fromGeometryJson(QStringLiteral(
        R"({"kind":"truss-profile","id":"ignored","name":"Box","shape":"Square","width":290,)"
        R"("length":3000,"height":null,"extra":1})"));
    QVERIFY(preset);
    QVERIFY(preset->id.isEmpty());
    QCOMPARE(preset->type, QStringLiteral("Straight Truss"));
    QCOMPARE(preset->name, QStringLiteral("Box"));
    QVERIFY(preset->segments.isEmpty());
    QCOMPARE(preset->values,
             objectOf(QStringLiteral(
                 R"({"crossSectionShape":"Square","length":3000,"width":290})")));
}

void tst_SchemaPreset::invalidTexts_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("no type") << R"({"kind":"schema-preset","name":"x","values":{}})";
    QTest::newRow("empty type") << R"({"kind":"schema-preset","type":"","values":{}})";
    QTest::newRow("other kind") << R"({"kind":"style","type":"Hoist"})";
    QTest::newRow("kind case differs") << R"({"kind":"Schema-Preset","type":"Hoist"})";
    QTest::newRow("array") << R"([{"kind":"schema-preset","type":"Hoist"}])";
    QTest::newRow("garbage") << "{kind:";
}

void tst_SchemaPreset::invalidTexts()
{
    QFETCH(QString, json);
    QVERIFY(!SchemaPreset::fromGeometryJson(json));
}

void tst_SchemaPreset::segments_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QList<SchemaPresetSegment>>("expected");

    using L = QList<SchemaPresetSegment>;
    QTest::newRow("missing count is one") << R"([{"row":"r"}])" << L{{"r", 1}};
    QTest::newRow("whole count") << R"([{"row":"r","count":3}])" << L{{"r", 3}};
    QTest::newRow("fractional count") << R"([{"row":"r","count":2.5}])" << L{{"r", 0}};
    QTest::newRow("zero count") << R"([{"row":"r","count":0}])" << L{{"r", 0}};
    QTest::newRow("string count") << R"([{"row":"r","count":"2"}])" << L{{"r", 0}};
    QTest::newRow("null count") << R"([{"row":"r","count":null}])" << L{{"r", 0}};
    QTest::newRow("huge count capped") << R"([{"row":"r","count":1e12}])"
                                       << L{{"r", 2147483647}};
    QTest::newRow("numeric row") << R"([{"row":5,"count":2}])" << L{{"", 2}};
    QTest::newRow("non-object element") << R"([{"row":"a"},7])" << L{{"a", 1}, {"", 0}};
    QTest::newRow("null") << "null" << L{};
    QTest::newRow("empty array is one unusable entry") << "[]" << L{{"", 0}};
    QTest::newRow("object is one unusable entry") << R"({"row":"r"})" << L{{"", 0}};
}

void tst_SchemaPreset::segments()
{
    QFETCH(QString, json);
    QFETCH(QList<SchemaPresetSegment>, expected);
    const QJsonDocument parsed = QJsonDocument::fromJson("{\"v\":" + json.toUtf8() + "}");
    QCOMPARE(SchemaPreset::segmentsFromJson(parsed.object().value(QLatin1String("v"))), expected);
}

void tst_SchemaPreset::applyTo_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<double>("f");
    QTest::addColumn<int>("i");
    QTest::addColumn<bool>("b");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QList<double>>("l");

    QTest::newRow("matching kinds")
        << R"({"f":1.5,"i":7,"b":true,"s":"text","l":[1,2.5]})" << 1.5 << 7 << true << "text"
        << QList<double>{1, 2.5};
    QTest::newRow("int truncates toward zero") << R"({"i":2.9})" << 0.0 << 2 << false << ""
                                               << QList<double>{};
    QTest::newRow("negative int truncates toward zero")
        << R"({"i":-2.9})" << 0.0 << -2 << false << "" << QList<double>{};
    QTest::newRow("int saturates") << R"({"i":1e12})" << 0.0 << 2147483647 << false << ""
                                   << QList<double>{};
    QTest::newRow("array on string is compact json")
        << R"({"s":[1,2]})" << 0.0 << 0 << false << "[1,2]" << QList<double>{};
    QTest::newRow("object on string is compact json")
        << R"({"s":{"b":1,"a":"x"}})" << 0.0 << 0 << false << R"({"a":"x","b":1})"
        << QList<double>{};
    QTest::newRow("list keeps numbers only")
        << R"({"l":[1,"x",true,3]})" << 0.0 << 0 << false << "" << QList<double>{1, 3};
    QTest::newRow("mismatched kinds write nothing")
        << R"({"f":"1.5","i":true,"b":1,"s":5,"l":4,"unknown":1})" << 0.0 << 0 << false << ""
        << QList<double>{};
}

void tst_SchemaPreset::applyTo()
{
    QFETCH(QString, values);
    SchemaPreset preset;
    preset.type = QStringLiteral("Straight Truss");
    preset.values = objectOf(values);
    Bag bag;
    preset.applyTo(&bag);
    preset.applyTo(nullptr);

    QTEST(bag.floating.value(), "f");
    QTEST(int(bag.integer.value()), "i");
    QTEST(bag.boolean.value(), "b");
    QTEST(bag.string.value(), "s");
    QFETCH(QList<double>, l);
    QCOMPARE(QList<double>(bag.list.value().begin(), bag.list.value().end()), l);
}

void tst_SchemaPreset::accessorsCheckTheJsonKind()
{
    SchemaPreset preset;
    preset.values = objectOf(QStringLiteral(R"({"n":4,"t":"x"})"));
    QCOMPARE(preset.number(QStringLiteral("n"), -1), 4.0);
    QCOMPARE(preset.number(QStringLiteral("t"), -1), -1.0);
    QCOMPARE(preset.number(QStringLiteral("missing"), 9), 9.0);
    QCOMPARE(preset.text(QStringLiteral("t")), QStringLiteral("x"));
    QVERIFY(preset.text(QStringLiteral("n")).isEmpty());
}

void tst_SchemaPreset::leafAndUnknownKeysSearchTheResolvedSeed()
{
    // "Speaker- Passive" owns no groups of its own beyond the parent's: the leaf comes from
    // the resolved chain.
    const auto inherited = SchemaPreset::leaf(QStringLiteral("Speaker- Passive"),
                                              QStringLiteral("coverageH"));
    QVERIFY(inherited);
    QCOMPARE(inherited->key, QStringLiteral("coverageH"));
    QVERIFY(inherited->children.empty());

    // Group keys are never leaves, and names match exactly.
    QVERIFY(!SchemaPreset::leaf(QStringLiteral("Straight Truss"), QStringLiteral("trussFinish")));
    QVERIFY(!SchemaPreset::leaf(QStringLiteral("straight truss"), QStringLiteral("width")));

    SchemaPreset preset;
    preset.type = QStringLiteral("Straight Truss");
    preset.values = objectOf(QStringLiteral(R"({"width":1,"zeta":2,"alpha":3,"trussFinish":4})"));
    QCOMPARE(preset.unknownKeys(), (QStringList{"alpha", "trussFinish", "zeta"}));
    preset.type = QStringLiteral("No Such Type");
    QCOMPARE(preset.unknownKeys().size(), 4);
}

QTEST_GUILESS_MAIN(tst_SchemaPreset)
#include "tst_SchemaPreset.moc"
