// Lifecycle trace: exact line shapes on standard output, one end line per span, the memory
// suffix only when switched on, silence under a logging rule, and counters that add up across
// threads. Line output is checked in a child run of this executable, since the trace clock and
// the memory switch are fixed once per process.
#include "core/LifecycleTrace.h"

#include <QtTest>

#include <QProcess>
#include <QThread>

#include <cstdlib>
#include <vector>

namespace lifecycle = Tavrin::lifecycle;

namespace {

const char *const ScenarioVariable = "TST_LIFECYCLE_SCENARIO";

// Runs in the child process; everything it prints is what the parent checks.
int runScenario()
{
    lifecycle::mark(QStringLiteral("first"));
    lifecycle::mark(QStringLiteral("with detail"), QStringLiteral("d1"));
    {
        lifecycle::Span span(QStringLiteral("phase"), QStringLiteral("x"));
        span.end();
        span.end(QStringLiteral("ignored"));
    }
    {
        lifecycle::Span span(QStringLiteral("scoped"));
        span.end(QStringLiteral("done"));
    }
    {
        lifecycle::Span span(QStringLiteral("dtor"));
    }
    return 0;
}

} // namespace

class tst_LifecycleTrace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void countersAccumulateAndListByName();
    void countersAreThreadSafe();
};

void tst_LifecycleTrace::lines_data()
{
    QTest::addColumn<bool>("memSet");
    QTest::addColumn<QString>("memValue");
    QTest::addColumn<QString>("loggingRules");
    QTest::addColumn<bool>("expectLines");

    QTest::newRow("default") << false << QString() << QString() << true;
    QTest::newRow("memory switch with empty value") << true << QString() << QString() << true;
    QTest::newRow("memory switch with value") << true << QStringLiteral("1") << QString() << true;
    QTest::newRow("info disabled by rule")
        << false << QString() << QStringLiteral("tavrin.lifecycle.info=false") << false;
    QTest::newRow("debug disabled does not matter")
        << false << QString() << QStringLiteral("tavrin.lifecycle.debug=false") << true;
}

void tst_LifecycleTrace::lines()
{
    QFETCH(bool, memSet);
    QFETCH(QString, memValue);
    QFETCH(QString, loggingRules);
    QFETCH(bool, expectLines);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TAVRIN_LIFECYCLE_MEM"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.insert(QString::fromLatin1(ScenarioVariable), QStringLiteral("1"));
    if (memSet) {
        env.insert(QStringLiteral("TAVRIN_LIFECYCLE_MEM"), memValue);
    }
    if (!loggingRules.isEmpty()) {
        env.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
    }

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitCode(), 0);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());

    if (!expectLines) {
        QCOMPARE(out, QString());
        return;
    }

    QStringList lines = out.split(u'\n');
    QCOMPARE(lines.takeLast(), QString()); // every line ends with a line feed
    const QString memory = memSet ? QStringLiteral("  \\[pb \\d+ MB\\]") : QString();
    const QString time = QStringLiteral("\\[lifecycle\\] T\\+ *\\d+ms  ");
    const QString elapsed = QStringLiteral("\\(\\d+\\.\\d\\d ms\\)");
    const QStringList expected = {
        QStringLiteral("\\[lifecycle\\] T\\+     0ms  first"),
        time + QStringLiteral("with detail  d1"),
        time + QStringLiteral("phase  begin  x"),
        time + QStringLiteral("phase  end  ") + elapsed,
        time + QStringLiteral("scoped  begin"),
        time + QStringLiteral("scoped  end  ") + elapsed + QStringLiteral("  done"),
        time + QStringLiteral("dtor  begin"),
        time + QStringLiteral("dtor  end  ") + elapsed,
    };
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(expected.at(i) +
                                                                             memory));
        QVERIFY2(pattern.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    }
}

void tst_LifecycleTrace::countersAccumulateAndListByName()
{
    lifecycle::count("tst.b.count", 5);
    lifecycle::count("tst.b.count", -2);
    lifecycle::countTime("tst.a.time", 1500, 2);
    lifecycle::countTime("tst.a.time", 500, 1);
    lifecycle::count("tst.c.default");
    const QByteArray transient("tst.d.transient");
    lifecycle::count(transient.constData(), 1); // the name is copied, not kept

    const QMap<QString, lifecycle::CounterValue> first = lifecycle::counterSnapshot();
    QCOMPARE(first.value(QStringLiteral("tst.b.count")).count, 3);
    QCOMPARE(first.value(QStringLiteral("tst.b.count")).totalNs, 0);
    QCOMPARE(first.value(QStringLiteral("tst.a.time")).count, 3);
    QCOMPARE(first.value(QStringLiteral("tst.a.time")).totalNs, 2000);
    QCOMPARE(first.value(QStringLiteral("tst.c.default")).count, 1);
    QVERIFY(first.contains(QStringLiteral("tst.d.transient")));
    QStringList names = first.keys();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);

    // A snapshot does not reset anything.
    lifecycle::count("tst.b.count", 1);
    QCOMPARE(lifecycle::counterSnapshot().value(QStringLiteral("tst.b.count")).count, 4);
}

void tst_LifecycleTrace::countersAreThreadSafe()
{
    constexpr int Threads = 8;
    constexpr int Iterations = 20000;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back(QThread::create([] {
            for (int i = 0; i < Iterations; ++i) {
                lifecycle::countTime("tst.threads", 3, 1);
            }
        }));
        threads.back()->start();
    }
    for (auto &thread : threads) {
        QVERIFY(thread->wait(10000));
    }
    const lifecycle::CounterValue value =
        lifecycle::counterSnapshot().value(QStringLiteral("tst.threads"));
    QCOMPARE(value.count, qint64(Threads) * Iterations);
    QCOMPARE(value.totalNs, qint64(Threads) * Iterations * 3);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ScenarioVariable)) {
        return runScenario();
    }
    QCoreApplication app(argc, argv);
    tst_LifecycleTrace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LifecycleTrace.moc"
