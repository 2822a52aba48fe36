// Protects the accessory model list, the default-mount choice (names, long bodies, movers by
// weight), the bracket spacing rule and the user's model and spacing override.
#include "scene/data/AccessoryModelCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Tavrin;
using namespace Tavrin::AccessoryModelCatalog;
Q_DECLARE_METATYPE(Tavrin::AccessoryModelCatalog::MountInputs)

namespace {

MountInputs inputs(bool mover, double kg, double widthM = 0.0, double depthM = 0.0,
                   const QString &name = QString())
{
    MountInputs in;
    in.isMover = mover;
    in.weightKg = kg;
    in.bodyWidthM = widthM;
    in.bodyDepthM = depthM;
    in.name = name;
    return in;
}

} // namespace

class tst_AccessoryModelCatalog : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void namePattern_data();
    void namePattern();
    void defaultMount_data();
    void defaultMount();
    void modelOverride();
    void barPoints();
};

void tst_AccessoryModelCatalog::catalogue()
{
    const QList<AccessoryModel> &all = models();
    QCOMPARE(all.size(), 4);
    QCOMPARE(all[0].name, hookClampModel);
    QCOMPARE(all[2].name, omegaBracketModel);
    QCOMPARE(all[2].modelPath, QStringLiteral(":/models/accessories/Tavrin Omega Bracket 2x.glb"));
    QCOMPARE(all[2].barPoints.size(), 2);
    QCOMPARE(all[3].family, QStringLiteral("Barndoor"));
    QVERIFY(all[3].barPoints.isEmpty());
    QCOMPARE(find("Tavrin Omega Clamp"), &all[1]);
    QVERIFY(!find("tavrin omega clamp"));
    const QList<const AccessoryModel *> mounts = mountModels();
    QCOMPARE(mounts, QList<const AccessoryModel *>({&all[0], &all[1], &all[2]}));
    for (const AccessoryModel &s : all) {
        QFile model(s.modelPath);
        QVERIFY2(model.open(QIODevice::ReadOnly), qPrintable(s.modelPath));
        QCOMPARE(model.read(4), QByteArray("glTF"));
        if (s.family != QLatin1String("Barndoor")) {
            // The fixture meets a mount at its origin: nothing of the mount may reach below
            // it (the file is Y up, so the model's Z is the file's Y).
            model.seek(12);
            const QByteArray head = model.read(8);
            const quint32 length = qFromLittleEndian<quint32>(head.constData());
            const QJsonObject gltf = QJsonDocument::fromJson(model.read(length)).object();
            const QJsonObject positions = gltf.value("accessors").toArray().at(0).toObject();
            QVERIFY2(positions.value("min").toArray().at(1).toDouble() > -1e-6, qPrintable(s.name));
            QVERIFY(positions.value("max").toArray().at(1).toDouble() > s.barPoints.front().z);
        }
        // The model's author reads the catalogue numbers from the JSON beside each model.
        QFile notes(QString(s.modelPath).replace(QLatin1String(".glb"), QLatin1String(".json")));
        QVERIFY2(notes.open(QIODevice::ReadOnly), qPrintable(notes.fileName()));
        const QJsonObject o = QJsonDocument::fromJson(notes.readAll()).object();
        QCOMPARE(o.value("name").toString(), s.name);
        QCOMPARE(o.value("weight_kg").toDouble(), s.weightKg);
        QCOMPARE(o.value("bar_points").toArray().size(), s.barPoints.size());
    }
}

void tst_AccessoryModelCatalog::namePattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bracket");
    for (const char *n : {"Generic LED Bar", "Blinder 4", "Battens", "Sidebars", "PixelStripX",
                          "LEDBarRGB", "STRIP"}) {
        QTest::newRow(n) << QString::fromLatin1(n) << true;
    }
    for (const char *n : {"Barrel", "Embargo", "Spot", ""}) {
        QTest::newRow(n[0] ? n : "empty") << QString::fromLatin1(n) << false;
    }
}

void tst_AccessoryModelCatalog::namePattern()
{
    QFETCH(QString, name);
    QFETCH(bool, bracket);
    const MountDefault m = defaultMountFor(inputs(false, 3, 0.3, 0.2, name));
    QCOMPARE(m.model, bracket ? omegaBracketModel : hookClampModel);
}

void tst_AccessoryModelCatalog::defaultMount_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<MountInputs>("in");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("clamps");
    QTest::addColumn<double>("spacing");
    QTest::newRow("conventional") << inputs(false, 8, 0.3, 0.3) << hookClampModel << 1 << 0.0;
    QTest::newRow("long body capped")
        << inputs(false, 8, 1.2, 0.1) << omegaBracketModel << 2 << 0.3;
    QTest::newRow("small body not long")
        << inputs(false, 8, 0.2, 0.05) << hookClampModel << 1 << 0.0;
    QTest::newRow("light mover") << inputs(true, 4) << omegaClampModel << 1 << 0.0;
    QTest::newRow("heavy mover by width")
        << inputs(true, 22, 0.4) << omegaBracketModel << 2 << 0.24;
    QTest::newRow("mover 12 kg no width") << inputs(true, 12) << omegaBracketModel << 2 << 0.225;
    QTest::newRow("mover no weight") << inputs(true, 0) << omegaBracketModel << 2 << 0.225;
    QTest::newRow("mover nan weight") << inputs(true, nan) << omegaBracketModel << 2 << 0.225;
    QTest::newRow("mover 8 kg") << inputs(true, 8) << omegaBracketModel << 2 << 0.15;
    QTest::newRow("mover 30 kg") << inputs(true, 30) << omegaBracketModel << 2 << 0.3;
    QTest::newRow("narrow raised") << inputs(true, 10, 0.1) << omegaBracketModel << 2 << 0.105;
    QTest::newRow("rounded to 5 mm") << inputs(true, 10, 0.3333) << omegaBracketModel << 2 << 0.2;
}

void tst_AccessoryModelCatalog::defaultMount()
{
    QFETCH(MountInputs, in);
    const MountDefault m = defaultMountFor(in);
    QTEST(m.model, "model");
    QTEST(int(m.clampCount), "clamps");
    QFETCH(double, spacing);
    QVERIFY2(std::abs(m.spacingM - spacing) < 1e-12, qPrintable(QString::number(m.spacingM)));
    QCOMPARE(m.family, m.clampCount == 2 ? QStringLiteral("Bracket") : QStringLiteral("Clamp"));
}

void tst_AccessoryModelCatalog::modelOverride()
{
    const MountInputs in = inputs(true, 22, 0.4);
    const MountDefault bracket = defaultMountFor(in);

    const MountDefault barndoor = withModelOverride(bracket, in, "Tavrin Barndoor", 0.0);
    QCOMPARE(barndoor.model, bracket.model);
    QCOMPARE(barndoor.spacingM, bracket.spacingM);

    const MountDefault hook = withModelOverride(bracket, in, hookClampModel, 0.35);
    QCOMPARE(hook.family, QStringLiteral("Clamp"));
    QCOMPARE(hook.clampCount, 1);
    QCOMPARE(hook.spacingM, 0.0);

    const MountDefault spaced = withModelOverride(bracket, in, QString(), 0.35);
    QCOMPARE(spaced.model, omegaBracketModel);
    QCOMPARE(spaced.spacingM, 0.35);

    const MountDefault back = withModelOverride(hook, in, omegaBracketModel, 0.0);
    QCOMPARE(back.clampCount, 2);
    QVERIFY(std::abs(back.spacingM - 0.24) < 1e-12);
    QCOMPARE(
        withModelOverride(bracket, in, QString(), std::numeric_limits<double>::infinity()).spacingM,
        bracket.spacingM);
}

void tst_AccessoryModelCatalog::barPoints()
{
    const AccessoryModel &hook = *find(hookClampModel);
    QCOMPARE(barPointsAtSpacing(hook, 0.5), hook.barPoints);
    const AccessoryModel &bracket = *find(omegaBracketModel);
    const QList<glm::dvec3> fitted = barPointsAtSpacing(bracket, 0.3);
    QCOMPARE(fitted.size(), 2);
    QVERIFY(std::abs(fitted[0].x + 0.15) < 1e-12 && std::abs(fitted[1].x - 0.15) < 1e-12);
    QCOMPARE(fitted[0].z, 0.065);
    QCOMPARE(barPointsAtSpacing(bracket, 0.0), bracket.barPoints);
}

QTEST_GUILESS_MAIN(tst_AccessoryModelCatalog)
#include "tst_AccessoryModelCatalog.moc"
