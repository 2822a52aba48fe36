// Process start-up: the pre-application argument scans, the text route option, the display
// scale rule, the version format and the three application-wide objects (menu roles, early
// file-open requests, Alt key navigation).
#include "app/EarlyFileOpenQueue.h"
#include "app/NoAltMenuStyle.h"
#include "app/NoMenuRoleHeuristics.h"
#include "app/ProcessStartup.h"

#include <QAction>
#include <QFileOpenEvent>
#include <QMenu>
#include <QSurfaceFormat>
#include <QtTest>

using namespace Tavrin;

class tst_ProcessStartup : public QObject
{
    Q_OBJECT

private slots:
    void argumentScans_data();
    void argumentScans();
    void textRoute_data();
    void textRoute();
    void scaleFactor_data();
    void scaleFactor();
    void version();
    void menuRoles();
    void earlyFileOpenRequests();
    void altKeyNavigation();
};

void tst_ProcessStartup::argumentScans_data()
{
    QTest::addColumn<QStringList>("arguments"); // the program path first
    QTest::addColumn<QByteArray>("renderLoopBefore");
    QTest::addColumn<QByteArray>("renderLoop");
    QTest::addColumn<int>("swapInterval");

    const QString prog = QStringLiteral("TavrinVandrel");
    QTest::newRow("plain start") << QStringList{prog} << QByteArray() << QByteArray() << 1;
    QTest::newRow("3D export") << QStringList{prog, "--export-png-3d", "a.png"} << QByteArray()
                               << QByteArray("basic") << 1;
    QTest::newRow("user's render loop wins")
        << QStringList{prog, "--ortho-scale-test"} << QByteArray("threaded")
        << QByteArray("threaded") << 1;
    QTest::newRow("program path is not scanned")
        << QStringList{"--export-png-3d"} << QByteArray() << QByteArray() << 1;
    QTest::newRow("benchmark") << QStringList{prog, "x", "--perf-bench"} << QByteArray()
                               << QByteArray() << 0;
    QTest::newRow("benchmark with appended value")
        << QStringList{prog, "--perf-bench=1"} << QByteArray() << QByteArray() << 1;
}

void tst_ProcessStartup::argumentScans()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, renderLoopBefore);
    QFETCH(QByteArray, renderLoop);
    QFETCH(int, swapInterval);

    if (renderLoopBefore.isNull()) {
        qunsetenv("QSG_RENDER_LOOP");
    } else {
        qputenv("QSG_RENDER_LOOP", renderLoopBefore);
    }
    QSurfaceFormat::setDefaultFormat(QSurfaceFormat());
    QList<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &argument : arguments) {
        storage.append(argument.toUtf8());
    }
    for (QByteArray &argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    ProcessStartup::prepareProcess(int(storage.size()), argv.data());
    QCOMPARE(qgetenv("QSG_RENDER_LOOP"), renderLoop);
    QCOMPARE(QSurfaceFormat::defaultFormat().swapInterval(), swapInterval);
    qunsetenv("QSG_RENDER_LOOP");
}

void tst_ProcessStartup::textRoute_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("warning");

    const QString prog = QStringLiteral("TavrinVandrel");
    QTest::newRow("absent") << QStringList{prog} << -1 << QString();
    QTest::newRow("engine") << QStringList{prog, "--text-route", "engine"} << 0 << QString();
    QTest::newRow("capitals") << QStringList{prog, "--text-route", "OUTLINE"} << 1 << QString();
    QTest::newRow("first occurrence counts")
        << QStringList{prog, "--text-route", "outline", "--text-route", "engine"} << 1 << QString();
    QTest::newRow("last argument, silent") << QStringList{prog, "--text-route"} << -1 << QString();
    QTest::newRow("unknown value")
        << QStringList{prog, "--text-route", "Bitmap"} << -1
        << QStringLiteral("--text-route must be 'engine' or 'outline' (ignoring 'bitmap')");
    QTest::newRow("option names compare exactly")
        << QStringList{prog, "--Text-Route", "engine"} << -1 << QString();
}

void tst_ProcessStartup::textRoute()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, route);
    QFETCH(QString, warning);

    QString reported;
    QCOMPARE(ProcessStartup::textRouteFromArguments(arguments, &reported), route);
    QCOMPARE(reported, warning);
}

void tst_ProcessStartup::scaleFactor_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("factor"); // null: leave QT_SCALE_FACTOR unset

    QTest::newRow("2x") << 2880 << 1440 << QStringLiteral("0.5");
    QTest::newRow("1.5 rounds up to 2") << 2160 << 1440 << QStringLiteral("0.5");
    QTest::newRow("1.25 rounds down to 1") << 1800 << 1440 << QString();
    QTest::newRow("1x") << 1440 << 1440 << QString();
    QTest::newRow("3x, ten digits") << 4320 << 1440 << QStringLiteral("0.3333333333");
    QTest::newRow("no pixel width") << 0 << 1440 << QString();
    QTest::newRow("no point width") << 2880 << 0 << QString();
}

void tst_ProcessStartup::scaleFactor()
{
    QFETCH(int, pixels);
    QFETCH(int, points);
    QFETCH(QString, factor);

    const std::optional<QString> result = ProcessStartup::scaleFactorForDisplay(pixels, points);
    QCOMPARE(result.has_value(), !factor.isNull());
    QCOMPARE(result.value_or(QString()), factor);
}

void tst_ProcessStartup::version()
{
    const QRegularExpression form(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\+[0-9a-f]{9}$"));
    const QString version = ProcessStartup::applicationVersion();
    QVERIFY2(form.match(version).hasMatch(), qPrintable(version));
    QVERIFY(version.startsWith(QStringLiteral(TAVRIN_VERSION "+")));
}

void tst_ProcessStartup::menuRoles()
{
    NoMenuRoleHeuristics filter;
    qApp->installEventFilter(&filter);

    QMenu menu;
    QAction *quit = menu.addAction(QStringLiteral("Quit"));
    auto *preferences = new QAction(QStringLiteral("Settings…"), &menu);
    preferences->setMenuRole(QAction::PreferencesRole);
    menu.addAction(preferences);
    QWidget notAMenu;
    QAction *elsewhere = new QAction(QStringLiteral("Quit"), &notAMenu);
    notAMenu.addAction(elsewhere);

    QCOMPARE(quit->menuRole(), QAction::NoRole);
    QCOMPARE(preferences->menuRole(), QAction::PreferencesRole);
    QCOMPARE(elsewhere->menuRole(), QAction::TextHeuristicRole);
    qApp->removeEventFilter(&filter);
}

void tst_ProcessStartup::earlyFileOpenRequests()
{
    EarlyFileOpenQueue queue;
    qApp->installEventFilter(&queue);

    QFileOpenEvent first(QStringLiteral("/shows/a.tavrin"));
    QFileOpenEvent empty{QString()};
    QFileOpenEvent second(QStringLiteral("/shows/b.tavrin"));
    QEvent other(QEvent::User);
    QVERIFY(QCoreApplication::sendEvent(qApp, &first));
    QVERIFY(QCoreApplication::sendEvent(qApp, &empty));
    QVERIFY(QCoreApplication::sendEvent(qApp, &second));
    QVERIFY(!queue.eventFilter(qApp, &other));

    QCOMPARE(queue.paths(),
             QStringList({QStringLiteral("/shows/a.tavrin"), QStringLiteral("/shows/b.tavrin")}));
    qApp->removeEventFilter(&queue);
}

void tst_ProcessStartup::altKeyNavigation()
{
    NoAltMenuStyle style;
    QCOMPARE(style.styleHint(QStyle::SH_MenuBar_AltKeyNavigation), 0);
    QCOMPARE(style.styleHint(QStyle::SH_Menu_SubMenuPopupDelay),
             style.baseStyle()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay));
}

QTEST_MAIN(tst_ProcessStartup)
#include "tst_ProcessStartup.moc"
