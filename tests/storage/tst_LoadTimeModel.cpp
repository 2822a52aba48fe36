// Guards the load-time model: default predictions, the normalised learning step with its
// clamping at zero, smoothed scalars, the settings keys, and the fixed shares when disabled.
#include "storage/LoadTimeModel.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using Tavrin::LoadFeatures;
using Tavrin::LoadTimeModel;

namespace {

LoadTimeModel freshModel()
{
    LoadTimeModel model;
    model.load();
    return model;
}

} // namespace

class tst_LoadTimeModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void defaultPrediction_data();
    void defaultPrediction();
    void learningStep();
    void learningClampsAtZero();
    void weightsPersistUnderTheirKeys();
    void scalars();
    void disabledMode();
};

void tst_LoadTimeModel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("TavrinTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_LoadTimeModel"));
}

void tst_LoadTimeModel::init()
{
    QSettings().remove(QStringLiteral("LoadTimeModel"));
}

void tst_LoadTimeModel::defaultPrediction_data()
{
    QTest::addColumn<double>("payloadMB");
    QTest::addColumn<double>("objectsK");
    QTest::addColumn<double>("textK");
    QTest::addColumn<double>("k3D");
    QTest::addColumn<int>("phase");
    QTest::addColumn<double>("expectedMs");

    QTest::newRow("read rows") << 10.0 << 5.0 << 0.0 << 0.0 << 0 << 85.5;
    QTest::newRow("parse") << 10.0 << 5.0 << 0.0 << 0.0 << 1 << 226.0;
    QTest::newRow("build, all features") << 1.0 << 2.0 << 3.0 << 4.0 << 2 << 23.0;
    QTest::newRow("views, text heavy") << 0.0 << 1.0 << 1.0 << 0.0 << 5 << 16.5;
    QTest::newRow("empty file: intercept") << 0.0 << 0.0 << 0.0 << 0.0 << 6 << 8.0;
}

void tst_LoadTimeModel::defaultPrediction()
{
    QFETCH(double, payloadMB);
    QFETCH(double, objectsK);
    QFETCH(double, textK);
    QFETCH(double, k3D);
    QFETCH(int, phase);
    QFETCH(double, expectedMs);
    const LoadTimeModel model = freshModel();
    const auto t = model.timeline(LoadFeatures{payloadMB, objectsK, textK, k3D});
    QCOMPARE(t[phase], expectedMs);
}

void tst_LoadTimeModel::learningStep()
{
    LoadTimeModel model = freshModel();
    const LoadTimeModel::Weights before = model.weights();

    // All-zero features: n = 1, so each measured intercept moves 35 % of the way.
    LoadTimeModel::Timeline measured{};
    measured[LoadTimeModel::ReadRows] = 104.0; // predicted 4
    measured[LoadTimeModel::Link] = 0.0;       // no measurement: untouched
    measured[LoadTimeModel::FirstPaint] = -5.0;
    model.record(LoadFeatures{}, measured);
    QCOMPARE(model.weights()[0][0], 4.0 + 100.0 * 0.35);
    QCOMPARE(model.weights()[LoadTimeModel::Link], before[LoadTimeModel::Link]);
    QCOMPARE(model.weights()[LoadTimeModel::FirstPaint], before[LoadTimeModel::FirstPaint]);

    // With features, the step is divided by n and spread by feature value.
    LoadTimeModel model2 = freshModel();
    const LoadFeatures f{1.0, 2.0, 0.0, 0.0};                          // n = 1 + 1 + 4 = 6
    const double predicted = model2.timeline(f)[LoadTimeModel::Parse]; // 2 + 22 + 1.6
    measured = {};
    measured[LoadTimeModel::Parse] = predicted + 60.0;
    model2.record(f, measured);
    const double step = 60.0 * 0.35 / 6.0;
    QCOMPARE(model2.weights()[1][0], 2.0 + step);
    QCOMPARE(model2.weights()[1][1], 22.0 + step * 1.0);
    QCOMPARE(model2.weights()[1][2], 0.8 + step * 2.0);
    QCOMPARE(model2.weights()[1][3], 0.0);
}

void tst_LoadTimeModel::learningClampsAtZero()
{
    LoadTimeModel model = freshModel();
    const LoadFeatures f{2.0, 1.0, 0.0, 3.0};
    LoadTimeModel::Timeline measured;
    measured.fill(0.001);
    for (int i = 0; i < 50; ++i) {
        model.record(f, measured);
    }
    for (const auto &row : model.weights()) {
        for (double w : row) {
            QVERIFY(w >= 0.0);
        }
    }
    for (double ms : model.timeline(LoadFeatures{0.0, 100.0, 0.0, 0.0})) {
        QVERIFY(ms >= 0.0);
    }
    QVERIFY(model.timeline(f)[LoadTimeModel::BuildViews] < 1.0);
}

void tst_LoadTimeModel::weightsPersistUnderTheirKeys()
{
    LoadTimeModel model = freshModel();
    LoadTimeModel::Timeline measured{};
    measured[LoadTimeModel::BuildObjects] = 500.0;
    model.record(LoadFeatures{}, measured);

    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("LoadTimeModel/w2_0")).toDouble(),
             model.weights()[2][0]);
    QCOMPARE(settings.value(QStringLiteral("LoadTimeModel/w6_4")).toDouble(), 1.5);
    QCOMPARE(freshModel().weights(), model.weights());
}

void tst_LoadTimeModel::scalars()
{
    LoadTimeModel model = freshModel();
    const QString name = QStringLiteral("startup.window");
    QCOMPARE(model.scalarMs(name, 1500.0), 1500.0);
    model.recordScalar(name, 0.0);
    QCOMPARE(model.scalarMs(name, 1500.0), 1500.0);
    model.recordScalar(name, 200.0);
    QCOMPARE(model.scalarMs(name, 1500.0), 200.0);
    model.recordScalar(name, 300.0);
    QCOMPARE(model.scalarMs(name, 1500.0), 235.0);
    QCOMPARE(QSettings().value(QStringLiteral("LoadTimeModel/scalar_startup.window")).toDouble(),
             235.0);
}

void tst_LoadTimeModel::disabledMode()
{
    // The switch is read once per process, so the disabled case runs in a child process.
    if (!LoadTimeModel::disabled()) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVRIN_NO_LEARNED_PROGRESS"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("disabledMode")});
        QVERIFY(child.waitForFinished(20000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
        return;
    }
    LoadTimeModel model = freshModel();
    const LoadTimeModel::Weights before = model.weights();
    const LoadTimeModel::Timeline fixed{9, 20, 17, 7, 7, 28, 12};
    QCOMPARE(model.timeline(LoadFeatures{50.0, 80.0, 3.0, 9.0}), fixed);
    LoadTimeModel::Timeline measured;
    measured.fill(1000.0);
    model.record(LoadFeatures{}, measured);
    QCOMPARE(model.weights(), before);
    model.recordScalar(QStringLiteral("startup.show"), 900.0);
    QCOMPARE(model.scalarMs(QStringLiteral("startup.show"), 400.0), 400.0);
    QVERIFY(!QSettings().contains(QStringLiteral("LoadTimeModel/scalar_startup.show")));
    QVERIFY(!QSettings().contains(QStringLiteral("LoadTimeModel/w0_0")));
}

QTEST_GUILESS_MAIN(tst_LoadTimeModel)
#include "tst_LoadTimeModel.moc"
