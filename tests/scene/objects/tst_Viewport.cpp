// A sheet viewport keeps its attribute set and defaults, offers its five editor rows, frames
// the shown plan region the first time it becomes 3D (and only then), changes its frame with
// its scale so the same region stays visible, and maps its frame to the sheet.
#include "SceneTestSupport.h"
#include "core/EditableAttribute.h"
#include "scene/objects/2d/Viewport.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Tavrin;
using SceneTest::add;
using SceneTest::near;

class tst_Viewport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SceneTest::registerAll(); }
    void attributesAndDefaults();
    void newViewportDefaults();
    void editorRows();
    void firstSwitchTo3DFramesThePlan();
    void projectionSwitch_data();
    void projectionSwitch();
    void scaleRow();
    void boundsFollowTheFrame();
    void oldCropFormIsRewritten();
    void backdropOnPaper_data();
    void backdropOnPaper();
    void dpiNote();
};

void tst_Viewport::attributesAndDefaults()
{
    const Viewport v;
    QCOMPARE(v.typeName(), QStringLiteral("Viewport"));
    QCOMPARE(v.label().value(), QStringLiteral("Viewport"));
    const QStringList expected = {"Width",
                                  "Height",
                                  "SourceScale",
                                  "DPI",
                                  "SourceCenter",
                                  "ShowLabel",
                                  "SourceKind",
                                  "Projection",
                                  "RenderAs",
                                  "CameraTarget",
                                  "CameraYaw",
                                  "CameraPitch",
                                  "CameraDistance",
                                  "CameraRevision",
                                  "CropRevision",
                                  "BackgroundColor",
                                  "DesignLayerVisibility",
                                  "ObjectTypeVisibility",
                                  "DepartmentVisibility",
                                  "DesignLayerStackOrder",
                                  "DepartmentStackOrder",
                                  "ObjectTypeStackOrder",
                                  "VisibleObjectIds",
                                  "CropShape",
                                  "CompletedScopeSnapshot"};
    QStringList own;
    bool started = false;
    for (const Attribute *attribute : v.attributes()) {
        started = started || attribute->name() == QLatin1String("Width");
        if (started) {
            own.append(attribute->name());
        }
    }
    QCOMPARE(own, expected);
    QCOMPARE(v.width().value(), 2000.0);
    QCOMPARE(v.height().value(), 1500.0);
    QCOMPARE(v.sourceScale().value(), 50.0);
    QCOMPARE(v.dpi().value(), 254.0);
    QCOMPARE(v.sourceKind().value(), QStringLiteral("2d"));
    QCOMPARE(v.projection().value(), QStringLiteral("orthographic"));
    QCOMPARE(v.renderAs().value(), QStringLiteral("image"));
    QCOMPARE(v.cameraDistance().value(), 10000.0);
    QCOMPARE(quint32(v.backgroundColor().value()), 0xFFFFFFFFu);
    QVERIFY(v.showLabel().value());
    QVERIFY(!v.renderAsLines());
}

void tst_Viewport::newViewportDefaults()
{
    Document doc;
    auto *v = add<Viewport>(doc);
    v->renderAs().setValue(QStringLiteral("LINES"));
    QVERIFY(v->renderAsLines());
    doc.openTransaction(QStringLiteral("Create Viewport"));
    v->applyNewViewportDefaults();
    doc.commitTransaction();
    QCOMPARE(v->appearance().strokeWidth().value(), 0.0);
    QCOMPARE(quint32(v->backgroundColor().value()), 0x00FFFFFFu);
    QCOMPARE(doc.undoStackNames().size(), 1);
}

void tst_Viewport::editorRows()
{
    Viewport v;
    const QList<EditableAttribute> rows = v.editableAttributes();
    QCOMPARE(rows.size(), 5);
    const QStringList labels = {"View", "Projection", "Scale", "DPI", "Background Colour"};
    const QList<qint32> kinds = {14, 14, 11, 12, 1};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].label, labels[i]);
        QCOMPARE(rows[i].kind, kinds[i]);
        QCOMPARE(rows[i].group, QStringLiteral("Appearance"));
    }
    QCOMPARE(rows[0].optionTexts(), (QStringList{"Plan", "3D"}));
    QVERIFY(rows[0].emptyShowsFirstOption);
    QVERIFY(!rows[1].isVisible() && rows[2].isVisible());

    // The View row writes, then hands the previous value to the switch.
    const QString previous = v.sourceKind().value();
    v.sourceKind().setValue(QStringLiteral("3d"));
    rows[0].afterChange(previous);
    QCOMPARE(v.cameraRevision().value(), 1);
    QVERIFY(rows[1].isVisible() && !rows[2].isVisible());

    // The DPI row shows its note only while the resolution is too large; Render asks for a
    // manual render.
    QVERIFY(rows[3].testDouble(254));
    QVERIFY(!rows[3].testDouble(5000));
    QVERIFY(rows[3].noteDouble(5000).startsWith(QStringLiteral("This viewport is too large")));
    QSignalSpy render(&v, &Viewport::manualRenderRequested);
    rows[3].action();
    QCOMPARE(render.count(), 1);
}

void tst_Viewport::firstSwitchTo3DFramesThePlan()
{
    Viewport v;
    v.sourceCenter().setValue(glm::dvec3(1000, 2000, 0));
    v.projection().setValue(QString());
    v.sourceKind().setValue(QStringLiteral("3D"));
    v.applySourceKindSwitch(QStringLiteral("2d"));
    QCOMPARE(v.projection().value(), QStringLiteral("orthographic"));
    QCOMPARE(v.cameraYaw().value(), 0.0);
    QCOMPARE(v.cameraPitch().value(), -89.99);
    QVERIFY(near(v.cameraTarget().value(), glm::dvec3(1000, 2000, 0)));
    QVERIFY(near(v.cameraDistance().value(), 1500.0 * 50 / 0.828, 1e-6));
    QCOMPARE(v.cameraRevision().value(), 1);

    // Back to the plan: only the revision moves; the plan framing is as it was.
    v.sourceKind().setValue(QStringLiteral("2d"));
    v.applySourceKindSwitch(QStringLiteral("3d"));
    QCOMPARE(v.cameraRevision().value(), 2);
    QVERIFY(near(v.sourceCenter().value(), glm::dvec3(1000, 2000, 0)));

    // Again to 3D after the user moved the camera: the camera is kept.
    v.cameraDistance().setValue(777);
    v.sourceKind().setValue(QStringLiteral("3d"));
    v.applySourceKindSwitch(QStringLiteral("2d"));
    QCOMPARE(v.cameraDistance().value(), 777.0);
    QCOMPARE(v.cameraRevision().value(), 3);

    // A "switch" that stays on the same side changes nothing.
    v.applySourceKindSwitch(QStringLiteral("3D"));
    QCOMPARE(v.cameraRevision().value(), 3);
}

void tst_Viewport::projectionSwitch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<int>("revision");
    QTest::addColumn<double>("distance");
    QTest::newRow("plan viewport: nothing") << "2d" << -90.0 << 0 << 123.0;
    QTest::newRow("top view starts from the exact framing")
        << "3d" << -90.0 << 1 << 1500.0 * 50 / 0.828;
    QTest::newRow("oblique view keeps its distance") << "3d" << -45.0 << 1 << 123.0;
}

void tst_Viewport::projectionSwitch()
{
    QFETCH(QString, kind);
    QFETCH(double, pitch);
    QFETCH(int, revision);
    QFETCH(double, distance);
    Viewport v;
    v.sourceKind().setValue(kind);
    v.cameraPitch().setValue(pitch);
    v.cameraDistance().setValue(123);
    v.projection().setValue(QStringLiteral("perspective"));
    v.applyProjectionSwitch(QStringLiteral("orthographic"));
    QCOMPARE(v.cameraRevision().value(), revision);
    QVERIFY(near(v.cameraDistance().value(), distance, 1e-6));
}

void tst_Viewport::scaleRow()
{
    Viewport v;
    Viewport::CropPath triangle;
    triangle.kind = Viewport::CropPath::Polyline;
    triangle.points = {{0, 0}, {400, 0}, {0, 300}};
    QVERIFY(v.setCropPath(triangle));
    QCOMPARE(v.cropRevision().value(), 1);

    v.applyScaleRow(100);
    QCOMPARE(v.sourceScale().value(), 100.0);
    QCOMPARE(v.width().value(), 1000.0);
    QCOMPARE(v.height().value(), 750.0);
    QCOMPARE(v.cropPath().points, (QList<QPointF>{{0, 0}, {200, 0}, {0, 150}}));
    QCOMPARE(v.cropRevision().value(), 2);
    QCOMPARE(v.cameraRevision().value(), 0);

    v.applyScaleRow(0);
    v.applyScaleRow(-5);
    QCOMPARE(v.sourceScale().value(), 100.0);

    v.sourceKind().setValue(QStringLiteral("3d"));
    v.applyScaleRow(200);
    QCOMPARE(v.cameraRevision().value(), 1);
}

void tst_Viewport::boundsFollowTheFrame()
{
    Viewport v;
    v.location().setValue(glm::dvec3(5000, 3000, 0));
    QCOMPARE(v.worldBounds(), QRectF(4000, 2250, 2000, 1500));
    v.rotation().setValue(glm::dvec3(0, 0, M_PI / 2));
    const QRectF turned = v.worldBounds();
    QVERIFY(near(turned.width(), 1500, 1e-9) && near(turned.height(), 2000, 1e-9));
    QVERIFY(near(turned.center().x(), 5000, 1e-9) && near(turned.center().y(), 3000, 1e-9));
    QCOMPARE(v.keyVertices().size(), 4);
    v.width().setValue(0);
    QCOMPARE(v.worldBounds(), QRectF(0, 0, 0, 0));
}

void tst_Viewport::oldCropFormIsRewritten()
{
    Viewport v;
    v.cropShape().setValue(QStringLiteral("{\"pts\":[[0,0],[100,0],[0,100],[0,0]]}"));
    v.recompute();
    const Viewport::CropPath path = Viewport::decodeCropPath(v.cropShape().value());
    QVERIFY(v.cropShape().value().contains(QStringLiteral("\"version\":2")));
    QCOMPARE(path.kind, Viewport::CropPath::Polyline);
    QCOMPARE(path.points.size(), 3);
    QCOMPARE(v.cropRevision().value(), 0);

    const QString invalid = QStringLiteral("{\"pts\":[[0,0],[1,1],[2,2]]}");
    v.cropShape().setValue(invalid);
    v.recompute();
    QCOMPARE(v.cropShape().value(), invalid);
}

void tst_Viewport::backdropOnPaper_data()
{
    QTest::addColumn<quint32>("argb");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("opaque stays") << 0xFF102030u << 0xFF102030u;
    QTest::newRow("transparent is paper") << 0x00102030u << 0xFFFFFFFFu;
    QTest::newRow("half black") << 0x80000000u << 0xFF7F7F7Fu;
}

void tst_Viewport::backdropOnPaper()
{
    QFETCH(quint32, argb);
    QFETCH(quint32, expected);
    QCOMPARE(quint32(Viewport::backdropOnPaper(qint32(argb))), expected);
}

void tst_Viewport::dpiNote()
{
    Viewport v;
    QCOMPARE(v.dpiNote(1200),
             QStringLiteral("This viewport is too large to update automatically (9449 × 7087 px, "
                            "67.0 megapixels; the limit is 24 megapixels and 16384 px per side). "
                            "Click Render to update it now — large renders can be slow. To get "
                            "automatic updates back, lower the DPI or make the viewport smaller."));
    v.sourceKind().setValue(QStringLiteral("3d"));
    const double saved = g_capture3DDpr;
    g_capture3DDpr = 2.0;
    const QString note = v.dpiNote(0);
    g_capture3DDpr = saved;
    QVERIFY2(note.contains(QStringLiteral("the limit is 4.2 megapixels and 8192 px per side")),
             qPrintable(note));
}

QTEST_GUILESS_MAIN(tst_Viewport)
#include "tst_Viewport.moc"
