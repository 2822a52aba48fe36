// Command-line dispatch: the first recognised mode in the fixed order runs and gives the exit
// code, options match whole arguments exactly, unbuilt modes are never recognised, the two
// preparations happen only where the order puts them, and usage errors end with 64.
#include "app/CommandLine.h"
#include "app/ModeDispatch.h"
#include "scene/data/CategoryFilterSettings.h"

#include <QTextStream>
#include <QtTest>

using namespace Tavrin;

namespace {

const QString kCanvasTest = QStringLiteral("TAVRIN_CANVAS_TEST");

// Every mode built, each answering with its place in the order (1-based).
ModeDispatch everyMode()
{
    ModeDispatch dispatch;
    const QList<ModeDispatch::Mode> &modes = ModeDispatch::order();
    for (int i = 0; i < modes.size(); ++i) {
        dispatch.addMode(modes.at(i).options.constFirst(),
                         [i](const QStringList &) { return i + 1; });
    }
    return dispatch;
}

int placeOf(const QString &key)
{
    const QList<ModeDispatch::Mode> &modes = ModeDispatch::order();
    for (int i = 0; i < modes.size(); ++i) {
        if (modes.at(i).options.constFirst() == key) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

class tst_ModeDispatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    // First: the filter override it checks cannot be undone within a process.
    void preparationsFollowTheOrder();
    void fixedOrder();
    void firstRecognisedWins_data();
    void firstRecognisedWins();
    void unbuiltModeIsNotRecognised();
    void unknownKeyIsRefused();
    void optionValues_data();
    void optionValues();
    void usageErrorEndsWith64();
};

void tst_ModeDispatch::init()
{
    qunsetenv(qPrintable(kCanvasTest));
}

void tst_ModeDispatch::cleanupTestCase()
{
    qunsetenv(qPrintable(kCanvasTest));
}

void tst_ModeDispatch::fixedOrder()
{
    const QList<ModeDispatch::Mode> &modes = ModeDispatch::order();
    QCOMPARE(modes.size(), 65);
    QSet<QString> seen;
    for (const ModeDispatch::Mode &mode : modes) {
        for (const QString &option : mode.options) {
            QVERIFY2(!seen.contains(option), qPrintable(option));
            seen.insert(option);
        }
    }
    // Spot checks where the order decides between options that often come together.
    QCOMPARE(placeOf(QStringLiteral("--gdtf-to-library")), 1);
    QCOMPARE(placeOf(QStringLiteral("--export-png")), 43);
    QCOMPARE(placeOf(QStringLiteral("--export-dxf")), 47);
    QCOMPARE(placeOf(QStringLiteral("--store-roundtrip")), 52);
    QCOMPARE(placeOf(QStringLiteral("--perf-gen")), 55);
    QCOMPARE(placeOf(QStringLiteral("--perf-lifecycle")), 64);
    QCOMPARE(placeOf(kCanvasTest), 65);
    QCOMPARE(modes.at(5).options, QStringList({QStringLiteral("--export-authored-rows"),
                                               QStringLiteral("--import-authored-rows")}));
}

void tst_ModeDispatch::firstRecognisedWins_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("canvasTest");
    QTest::addColumn<int>("expected"); // place in the order; 0 = desktop start

    const QString prog = QStringLiteral("TavrinVandrel");
    QTest::newRow("no option") << QStringList{prog} << QByteArray() << 0;
    QTest::newRow("png before dxf")
        << QStringList{prog, "--export-dxf", "a.dxf", "--export-png", "b.png"} << QByteArray()
        << 43;
    QTest::newRow("png-2d is not png")
        << QStringList{prog, "--export-png-2d", "x"} << QByteArray() << 45;
    QTest::newRow("other case is not an option")
        << QStringList{prog, "--Export-PNG", "x", "--PERF-BENCH"} << QByteArray() << 0;
    QTest::newRow("value appended is not an option")
        << QStringList{prog, "--perf-bench=3"} << QByteArray() << 0;
    QTest::newRow("catalog before benchmark")
        << QStringList{prog, "--perf-bench", "--gdtf-to-library", "db"} << QByteArray() << 1;
    QTest::newRow("import authored rows")
        << QStringList{prog, "--import-authored-rows", "db"} << QByteArray() << 6;
    QTest::newRow("from 1+ ignores position 0")
        << QStringList{"--gdtf-to-library", "db"} << QByteArray() << 0;
    QTest::newRow("from 0+ accepts position 0")
        << QStringList{"--python-run", "s.py"} << QByteArray() << 11;
    QTest::newRow("present accepts position 0")
        << QStringList{"--usage-selftest"} << QByteArray() << 10;
    QTest::newRow("canvas test after every option")
        << QStringList{prog, "--perf-lifecycle"} << QByteArray("2") << 64;
    QTest::newRow("canvas test alone") << QStringList{prog} << QByteArray("1") << 65;
    QTest::newRow("canvas test zero") << QStringList{prog} << QByteArray("0") << 0;
    QTest::newRow("canvas test not a number") << QStringList{prog} << QByteArray("yes") << 0;
}

void tst_ModeDispatch::firstRecognisedWins()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, canvasTest);
    QFETCH(int, expected);

    if (!canvasTest.isNull()) {
        qputenv(qPrintable(kCanvasTest), canvasTest);
    }
    const std::optional<int> result = everyMode().run(arguments);
    QCOMPARE(result.value_or(0), expected);
}

void tst_ModeDispatch::unbuiltModeIsNotRecognised()
{
    ModeDispatch dispatch;
    QStringList ran;
    dispatch.addMode(QStringLiteral("--export-dxf"), [&ran](const QStringList &) {
        ran.append(QStringLiteral("dxf"));
        return 7;
    });
    const QString prog = QStringLiteral("TavrinVandrel");
    // The PNG export comes first but is not built: the DXF export runs.
    QCOMPARE(dispatch.run({prog, "--export-png", "a.png", "--export-dxf", "b.dxf"}).value_or(0), 7);
    QVERIFY(!dispatch.run({prog, "--export-png", "a.png"}).has_value());
    QCOMPARE(ran, QStringList{QStringLiteral("dxf")});
}

void tst_ModeDispatch::unknownKeyIsRefused()
{
    ModeDispatch dispatch;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SOFT ASSERT")));
    QVERIFY(
        !dispatch.addMode(QStringLiteral("--no-such-mode"), [](const QStringList &) { return 0; }));
    // The second option of a two-option mode is not its key.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SOFT ASSERT")));
    QVERIFY(!dispatch.addMode(QStringLiteral("--import-authored-rows"),
                              [](const QStringList &) { return 0; }));
    QVERIFY(!dispatch.hasMode(QStringLiteral("--no-such-mode")));
}

void tst_ModeDispatch::preparationsFollowTheOrder()
{
    // The filter override cannot be undone either, so the steps run in this order.
    qunsetenv("TAVRIN_NO_STARTUP_DIALOGS");
    CategoryFilterSettings *filters = CategoryFilterSettings::instance();
    QVERIFY(!filters->showAllOverride());
    const QString prog = QStringLiteral("TavrinVandrel");
    const ModeDispatch dispatch = everyMode();

    // A catalog mode runs before the benchmark preparation is reached.
    QCOMPARE(dispatch.run({prog, "--gdtf-to-library", "db", "--perf-bench"}).value_or(0), 1);
    QVERIFY(!qEnvironmentVariableIsSet("TAVRIN_NO_STARTUP_DIALOGS"));
    QVERIFY(!filters->showAllOverride());

    // A PNG option unfilters the renders even when its mode is not built.
    QVERIFY(!ModeDispatch().run({prog, "--export-png-3d", "a.png"}).has_value());
    QVERIFY(filters->showAllOverride());
    QVERIFY(!qEnvironmentVariableIsSet("TAVRIN_NO_STARTUP_DIALOGS"));

    QCOMPARE(dispatch.run({prog, "--perf-transform"}).value_or(0), 62);
    QCOMPARE(qgetenv("TAVRIN_NO_STARTUP_DIALOGS"), QByteArray("1"));
}

void tst_ModeDispatch::optionValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("value");

    const QString prog = QStringLiteral("TavrinVandrel");
    QTest::newRow("value follows")
        << QStringList{prog, "--store-roundtrip", "a.tavrin"} << QStringLiteral("a.tavrin");
    QTest::newRow("first occurrence counts")
        << QStringList{prog, "--store-roundtrip", "a.tavrin", "--store-roundtrip", "b.tavrin"}
        << QStringLiteral("a.tavrin");
    QTest::newRow("option last") << QStringList{prog, "--store-roundtrip"} << QString();
    QTest::newRow("option absent") << QStringList{prog, "a.tavrin"} << QString();
    QTest::newRow("position 0 is the program")
        << QStringList{"--store-roundtrip", "a.tavrin"} << QString();
}

void tst_ModeDispatch::optionValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, value);

    const QString found = CommandLine::value(arguments, QStringLiteral("--store-roundtrip"));
    QCOMPARE(found, value);
    QCOMPARE(found.isNull(), value.isNull());
}

void tst_ModeDispatch::usageErrorEndsWith64()
{
    QString errors;
    ModeDispatch dispatch;
    dispatch.addMode(QStringLiteral("--store-roundtrip"), [&errors](const QStringList &args) {
        const QString path = CommandLine::value(args, QStringLiteral("--store-roundtrip"));
        if (path.isEmpty()) {
            QTextStream err(&errors);
            return CommandLine::usageError(err, QStringLiteral("--store-roundtrip <file.tavrin>"));
        }
        return 0;
    });
    const QStringList arguments{QStringLiteral("TavrinVandrel"),
                                QStringLiteral("--store-roundtrip")};
    QCOMPARE(dispatch.run(arguments).value_or(0), 64);
    QCOMPARE(errors, QStringLiteral("Usage: TavrinVandrel --store-roundtrip <file.tavrin>\n"));
}

QTEST_GUILESS_MAIN(tst_ModeDispatch)
#include "tst_ModeDispatch.moc"
