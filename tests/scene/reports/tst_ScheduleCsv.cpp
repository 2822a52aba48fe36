// CSV of a report table: CRLF after every row, quotes only where a field needs them, UTF-8 with
// no byte-order mark, raw numbers written without undefined conversions, rows chosen by the
// options; and a preset table written out reads back cell for cell with Python's csv module.
#include "ReportTestScene.h"

#include "scene/reports/ScheduleCsv.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/SchedulePresets.h"
#include "scene/reports/ScheduleQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Tavrin;

namespace {

ScheduleTableResult tableOf(const QStringList &headers)
{
    ScheduleTableResult result;
    for (const QString &header : headers) {
        ScheduleTableColumnOut column;
        column.header = header;
        result.columns.append(column);
    }
    return result;
}

ScheduleTableRow rowOf(ScheduleRowKind kind, const QList<ScheduleCell> &cells,
                       const QString &label = QString())
{
    ScheduleTableRow row;
    row.kind = kind;
    row.cells = cells;
    row.label = label;
    return row;
}

ScheduleCsv::Options options(bool header, bool raw, bool headings, bool totals)
{
    ScheduleCsv::Options out;
    out.includeHeader = header;
    out.rawValues = raw;
    out.includeGroupHeadings = headings;
    out.includeTotals = totals;
    return out;
}

// The rows a reader of the CSV should find: what the writer was asked to write.
QList<QStringList> expectedRows(const ScheduleTableResult &result, bool raw)
{
    QList<QStringList> rows;
    QStringList header;
    for (const ScheduleTableColumnOut &column : result.columns) {
        header.append(column.header);
    }
    rows.append(header);
    for (const ScheduleTableRow &row : result.rows) {
        QStringList fields;
        for (qsizetype c = 0; c < result.columns.size(); ++c) {
            if (row.kind == ScheduleRowKind::GroupHeading) {
                fields.append(c == 0 ? row.label : QString());
            } else if (!raw) {
                fields.append(row.cells.at(c).text);
            } else if (row.cells.at(c).value.typeId() == QMetaType::Double) {
                const double v = row.cells.at(c).value.toDouble();
                fields.append(v == std::trunc(v) ? QString::number(qint64(v))
                                                 : QString::number(v, 'g', 10));
            } else {
                fields.append(row.cells.at(c).value.toString());
            }
        }
        rows.append(fields);
    }
    return rows;
}

} // namespace

class tst_ScheduleCsv : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ReportTest::registerAll(); }
    void layout_data();
    void layout();
    void rawValues_data();
    void rawValues();
    void presetReadsBackInPython_data();
    void presetReadsBackInPython();
};

void tst_ScheduleCsv::layout_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<ScheduleTableRow>>("rows");
    QTest::addColumn<ScheduleCsv::Options>("opts");
    QTest::addColumn<QByteArray>("csv");

    const QList<ScheduleTableRow> none;
    QTest::newRow("header only") << QStringList{"A", "B"} << none
                                 << options(true, false, true, true) << QByteArray("A,B\r\n");
    QTest::newRow("nothing at all")
        << QStringList{"A", "B"} << none << options(false, false, true, true) << QByteArray();
    const QList<ScheduleTableRow> mixed = {
        rowOf(ScheduleRowKind::GroupHeading, {{"ignored", {}}, {"x", {}}}, "LX1"),
        rowOf(ScheduleRowKind::Detail, {{"a\"b,c", {}}, {"   ", {}}}),
        rowOf(ScheduleRowKind::Subtotal, {{"Subtotal", {}}, {"2", {}}}),
        rowOf(ScheduleRowKind::Detail, {{"line\nbreak", {}}, {"cr\r", {}}, {"extra", {}}}),
        rowOf(ScheduleRowKind::Detail, {{"short", {}}}),
        rowOf(ScheduleRowKind::Total, {{"Total", {}}, {"3", {}}})};
    QTest::newRow("everything") << QStringList{"A", "B"} << mixed
                                << options(false, false, true, true)
                                << QByteArray("LX1,\r\n\"a\"\"b,c\",   \r\nSubtotal,2\r\n"
                                              "\"line\nbreak\",\"cr\r\"\r\nshort,\r\nTotal,3\r\n");
    QTest::newRow("no headings, no totals")
        << QStringList{"A", "B"} << mixed << options(false, false, false, false)
        << QByteArray("\"a\"\"b,c\",   \r\n\"line\nbreak\","
                      "\"cr\r\"\r\nshort,\r\n");
    QTest::newRow("no columns") << QStringList() << mixed.mid(0, 2)
                                << options(false, false, true, true) << QByteArray("\r\n\r\n");
    QTest::newRow("UTF-8 without mark")
        << QStringList{QStringLiteral("\u00B0")}
        << QList<ScheduleTableRow>{rowOf(ScheduleRowKind::Detail,
                                         {{QStringLiteral("90\u00B0"), {}}})}
        << options(true, false, true, true)
        << QByteArray("\xC2\xB0\r\n"
                      "90\xC2\xB0\r\n");
}

void tst_ScheduleCsv::layout()
{
    QFETCH(QStringList, headers);
    QFETCH(QList<ScheduleTableRow>, rows);
    QFETCH(ScheduleCsv::Options, opts);
    ScheduleTableResult result = tableOf(headers);
    result.rows = rows;
    QTEST(ScheduleCsv::write(result, opts), "csv");
}

void tst_ScheduleCsv::rawValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("whole double") << QVariant(42.0) << QByteArray("42");
    QTest::newRow("negative whole") << QVariant(-3.0) << QByteArray("-3");
    QTest::newRow("half") << QVariant(2.5) << QByteArray("2.5");
    QTest::newRow("tenth") << QVariant(0.1) << QByteArray("0.1");
    QTest::newRow("third") << QVariant(1.0 / 3.0) << QByteArray("0.3333333333");
    QTest::newRow("1e18 is whole") << QVariant(1e18) << QByteArray("1000000000000000000");
    QTest::newRow("1e20 beyond 64 bits") << QVariant(1e20) << QByteArray("1e+20");
    QTest::newRow("2^63 beyond 64 bits")
        << QVariant(9223372036854775808.0) << QByteArray("9.223372037e+18");
    QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << QByteArray("nan");
    QTest::newRow("infinity") << QVariant(-std::numeric_limits<double>::infinity())
                              << QByteArray("-inf");
    QTest::newRow("int") << QVariant(7) << QByteArray("7");
    QTest::newRow("text") << QVariant(QStringLiteral("2.7")) << QByteArray("2.7");
    QTest::newRow("null") << QVariant() << QByteArray("");
}

void tst_ScheduleCsv::rawValues()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, field);
    ScheduleTableResult result = tableOf({"V"});
    result.rows.append(rowOf(ScheduleRowKind::Detail, {{"display", value}}));
    QCOMPARE(ScheduleCsv::write(result, options(false, true, true, true)), field + "\r\n");
}

void tst_ScheduleCsv::presetReadsBackInPython_data()
{
    QTest::addColumn<bool>("instrument");
    QTest::addColumn<bool>("raw");
    QTest::newRow("instrument report, display texts") << true << false;
    QTest::newRow("instrument report, raw values") << true << true;
    QTest::newRow("equipment summary, raw values") << false << true;
}

void tst_ScheduleCsv::presetReadsBackInPython()
{
    QFETCH(bool, instrument);
    QFETCH(bool, raw);
    ReportTest::Scene scene;
    auto *pipe = scene.addEquipment(QStringLiteral("LX \"1\", upstage"), nullptr, scene.rig, {});
    auto *floor = scene.addEquipment(QStringLiteral("Floor"), nullptr, scene.rig, {});
    const QVariantMap common = {
        {"manufacturer", "Maker, Inc."}, {"mode", "16 bit"}, {"clampCount", 1}};
    QVariantMap a = common;
    a.insert({{"unitNumber", "10"},
              {"model", "Spot \"XL\""},
              {"purpose", "FRT\nwash"},
              {"channel", "101"},
              {"universe", 2},
              {"address", 7},
              {"colour", QStringLiteral("L201 \u00BD CTO\u00B0")}});
    QVariantMap b = common;
    b.insert({{"unitNumber", "9"},
              {"model", "Wash"},
              {"purpose", "  BCK"},
              {"channel", "102"},
              {"universe", 1},
              {"address", 512},
              {"clampCount", 2}});
    scene.hang(scene.addFixture(QStringLiteral("F1"), scene.lightingDevice, scene.rig, a), pipe);
    scene.hang(scene.addFixture(QStringLiteral("F2"), scene.lightingDevice, scene.rig, b), pipe);
    scene.hang(scene.addFixture(QStringLiteral("F3"), scene.lightingDevice, scene.rig, b), floor);

    auto *schedule = scene.doc.addObject<ScheduleObject>();
    if (instrument) {
        SchedulePresets::applyInstrumentSchedule(schedule);
    } else {
        SchedulePresets::applyEquipmentSummary(schedule);
    }
    const ScheduleTableResult result = ScheduleQuery::evaluateTable(schedule, &scene.doc);
    QVERIFY(result.rows.size() >= 3);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ScheduleCsv::write(result, options(true, raw, true, true)));
    file.close();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  path});
    QVERIFY(python.waitForFinished(10000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).array();

    QList<QStringList> read;
    for (const QJsonValue &row : parsed) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray()) {
            fields.append(field.toString());
        }
        read.append(fields);
    }
    QCOMPARE(read, expectedRows(result, raw));
    if (instrument && !raw) {
        // Sections by position, units in natural order; the awkward texts survive intact.
        QCOMPARE(read.at(1).first(), QStringLiteral("Floor"));
        const QStringList last = read.last();
        QCOMPARE(last, (QStringList{QStringLiteral("LX \"1\", upstage"), "10", "Maker, Inc.",
                                    "Spot \"XL\"", "FRT\nwash", "101", "2.007", "16 bit",
                                    QStringLiteral("L201 \u00BD CTO\u00B0")}));
        QCOMPARE(read.at(read.size() - 2).at(1), QStringLiteral("9"));
    }
}

QTEST_GUILESS_MAIN(tst_ScheduleCsv)
#include "tst_ScheduleCsv.moc"
