// Self-test reports: one aligned line per check, every check printed even after a failure, the
// verdict last, and the exit code 0 only when every check held.
#include "app/SelfTestReporter.h"

#include <QBuffer>
#include <QTextStream>
#include <QtTest>

using namespace Tavrin;

class tst_SelfTestReporter : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void flushPerLine();
};

void tst_SelfTestReporter::report_data()
{
    QTest::addColumn<QList<bool>>("conditions");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("all hold") << QList<bool>{true, true, true}
                              << QStringLiteral("ok   check 1\nok   check 2\nok   check 3\nPASS\n")
                              << 0;
    QTest::newRow("one fails midway")
        << QList<bool>{true, false, true}
        << QStringLiteral("ok   check 1\nFAIL check 2\nok   check 3\nFAIL\n") << 1;
    QTest::newRow("first fails, later hold")
        << QList<bool>{false, true} << QStringLiteral("FAIL check 1\nok   check 2\nFAIL\n") << 1;
    QTest::newRow("no checks") << QList<bool>{} << QStringLiteral("PASS\n") << 0;
}

void tst_SelfTestReporter::report()
{
    QFETCH(QList<bool>, conditions);
    QFETCH(QString, expected);
    QFETCH(int, exitCode);

    QString text;
    QTextStream out(&text);
    SelfTestReporter reporter(out);
    for (int i = 0; i < conditions.size(); ++i) {
        reporter.check(conditions.at(i), QStringLiteral("check %1").arg(i + 1));
    }
    QCOMPARE(reporter.finish(), exitCode);
    QCOMPARE(text, expected);
}

void tst_SelfTestReporter::flushPerLine()
{
    // A test that hangs or crashes midway must still have shown the checks it got through.
    QBuffer flushed;
    QBuffer buffered;
    flushed.open(QIODevice::WriteOnly);
    buffered.open(QIODevice::WriteOnly);
    QTextStream flushedOut(&flushed);
    QTextStream bufferedOut(&buffered);
    SelfTestReporter eager(flushedOut, true);
    SelfTestReporter lazy(bufferedOut, false);

    eager.check(false, QStringLiteral("runner starts"));
    lazy.check(false, QStringLiteral("runner starts"));
    QCOMPARE(flushed.data(), QByteArray("FAIL runner starts\n"));
    QVERIFY(buffered.data().isEmpty());

    QCOMPARE(lazy.finish(), 1);
    QCOMPARE(buffered.data(), QByteArray("FAIL runner starts\nFAIL\n"));
}

QTEST_GUILESS_MAIN(tst_SelfTestReporter)
#include "tst_SelfTestReporter.moc"
