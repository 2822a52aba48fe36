// Protects the built-in LED panel list and the wall values a panel model yields.
#include "scene/data/LedPanelCatalog.h"
#include "scene/data/LedWallMesh.h"

#include <QtTest>

using namespace Tavrin;

class tst_LedPanelCatalog : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void wallValues_data();
    void wallValues();
    void noPitchNoResolution();
};

void tst_LedPanelCatalog::catalogue()
{
    const QList<LedPanelCatalog::PanelModel> &panels = LedPanelCatalog::panels();
    QCOMPARE(panels.size(), 7);
    QCOMPARE(&panels, &LedPanelCatalog::panels());
    QStringList ids;
    for (const auto &s : panels) {
        ids << s.id;
    }
    QCOMPARE(ids, QStringList({"500x500-p2.6", "500x500-p3.9", "500x1000-p2.9", "500x1000-p3.9",
                               "600x337-p1.5", "960x960-p6", "1000x1000-p10"}));
    const LedPanelCatalog::PanelModel &first = panels.front();
    QCOMPARE(first.name, QStringLiteral("Generic 500 x 500 (2.6 mm)"));
    QCOMPARE(first.width, 5000.0);
    QCOMPARE(first.height, 5000.0);
    QCOMPARE(first.depth, 800.0);
    QCOMPARE(first.weightKg, 7.5);
    QCOMPARE(first.pixelPitch, 26.0);
    QCOMPARE(panels[4].height, 3375.0);
    QCOMPARE(panels[6].weightKg, 30.0);
}

void tst_LedPanelCatalog::wallValues_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("countH");
    QTest::addColumn<int>("countV");
    QTest::addColumn<double>("physicalWidth");
    QTest::addColumn<double>("physicalHeight");
    QTest::addColumn<int>("resolutionW");
    QTest::addColumn<int>("resolutionH");
    QTest::newRow("8 x 6 of 2.6") << 0 << 8 << 6 << 8 << 6 << 40000.0 << 30000.0 << 1538 << 1154;
    QTest::newRow("zero columns") << 0 << 0 << 1 << 1 << 1 << 5000.0 << 5000.0 << 192 << 192;
    QTest::newRow("negative columns") << 0 << -3 << 2 << 1 << 2 << 5000.0 << 10000.0 << 192 << 385;
    QTest::newRow("600 x 337.5, 8 rows") << 4 << 4 << 8 << 4 << 8 << 24000.0 << 27000.0 << 1600
                                         << 1800;
}

void tst_LedPanelCatalog::wallValues()
{
    QFETCH(int, index);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const LedPanelCatalog::PanelModel &panel = LedPanelCatalog::panels().at(index);
    const QMap<QString, QVariant> v = LedPanelCatalog::wallValues(panel, columns, rows);
    QCOMPARE(v.value("panelModel").toString(), panel.name);
    QCOMPARE(v.value("panelCountH").typeId(), int(QMetaType::Int));
    QTEST(v.value("panelCountH").toInt(), "countH");
    QTEST(v.value("panelCountV").toInt(), "countV");
    QTEST(v.value("physicalWidth").toDouble(), "physicalWidth");
    QTEST(v.value("physicalHeight").toDouble(), "physicalHeight");
    QTEST(v.value("resolutionW").toInt(), "resolutionW");
    QTEST(v.value("resolutionH").toInt(), "resolutionH");
    QCOMPARE(v.value("panelDepth").toDouble(), panel.depth);
    QCOMPARE(v.value("panelWeight").toDouble(), panel.weightKg);
    // A wall made from the catalogue is already consistent for the layout rules.
    QVERIFY(LedWallMesh::normalizeLayout(v).isEmpty());
}

void tst_LedPanelCatalog::noPitchNoResolution()
{
    const LedPanelCatalog::PanelModel panel = LedPanelCatalog::make("x", "X", 500, 500, 80, 7, 0);
    const QMap<QString, QVariant> v = LedPanelCatalog::wallValues(panel, 2, 2);
    QVERIFY(!v.contains("resolutionW"));
    QVERIFY(!v.contains("resolutionH"));
    QCOMPARE(v.value("physicalWidth").toDouble(), 10000.0);
}

QTEST_GUILESS_MAIN(tst_LedPanelCatalog)
#include "tst_LedPanelCatalog.moc"
