// The stall meter counts late event-loop ticks against cumulative thresholds, reports them in
// fixed text forms, and stays off when switched off from the environment.
#include "core/StallMeter.h"

#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace Tavrin;

namespace {

int meterTimers()
{
    int count = 0;
    for (const QTimer *timer : QCoreApplication::instance()->findChildren<QTimer *>()) {
        count += timer->interval() == 50 ? 1 : 0;
    }
    return count;
}

} // namespace

class tst_StallMeter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsEmptyAndNotRunning();
    void ticksCountCumulativeThresholds();
    void switchedOffFromEnvironment_data();
    void switchedOffFromEnvironment();
    void startsOnce();
    void logsSummaryAtQuit();
};

void tst_StallMeter::startsEmptyAndNotRunning()
{
    QCOMPARE(stall::csvValues(), QStringLiteral("0,0,0,0"));
    QCOMPARE(stall::summaryLine(),
             QStringLiteral("[stall] main-thread stalls: >100ms 0, >250ms 0, >1s 0, max 0 ms, "
                            "total 0 ms (meter not running)"));
}

void tst_StallMeter::ticksCountCumulativeThresholds()
{
    // The first tick only sets the reference, however late it is.
    stall::detail::tick(5000);
    QCOMPARE(stall::csvValues(), QStringLiteral("0,0,0,0"));

    // Measured against half the 50 ms interval: 120 ms later is a 95 ms stall, ignored.
    stall::detail::tick(5120);
    QCOMPARE(stall::csvValues(), QStringLiteral("0,0,0,0"));

    stall::detail::tick(5246);
    QCOMPARE(stall::csvValues(), QStringLiteral("1,0,0,101"));

    stall::detail::tick(6371);
    QCOMPARE(stall::csvValues(), QStringLiteral("2,1,1,1100"));

    stall::detail::tick(6646);
    QCOMPARE(stall::csvValues(), QStringLiteral("3,2,1,1100"));
    QCOMPARE(stall::summaryLine(),
             QStringLiteral("[stall] main-thread stalls: >100ms 3, >250ms 2, >1s 1, max 1100 ms, "
                            "total 1451 ms (meter not running)"));
}

void tst_StallMeter::switchedOffFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("zero") << QByteArray("0");
    QTest::newRow("not a number") << QByteArray("off");
}

void tst_StallMeter::switchedOffFromEnvironment()
{
    QFETCH(QByteArray, value);
    qputenv("TAVRIN_STALL_METER", value);
    stall::start();
    qunsetenv("TAVRIN_STALL_METER");
    QCOMPARE(meterTimers(), 0);
    QVERIFY(stall::summaryLine().endsWith(QStringLiteral(" (meter not running)")));
}

void tst_StallMeter::startsOnce()
{
    qputenv("TAVRIN_STALL_METER", "1");
    stall::start();
    stall::start();
    qunsetenv("TAVRIN_STALL_METER");
    QCOMPARE(meterTimers(), 1);
    QVERIFY(!stall::summaryLine().contains(QStringLiteral("not running")));
    QVERIFY(
        stall::summaryLine().startsWith(QStringLiteral("[stall] main-thread stalls: >100ms 3,")));
}

void tst_StallMeter::logsSummaryAtQuit()
{
    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression(QStringLiteral(
                             R"(^\[stall\] main-thread stalls: >100ms \d+, >250ms \d+, >1s \d+, )"
                             R"(max \d+ ms, total \d+ ms$)")));
    QTimer::singleShot(120, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

QTEST_GUILESS_MAIN(tst_StallMeter)
#include "tst_StallMeter.moc"
