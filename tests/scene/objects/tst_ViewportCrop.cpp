// A viewport's crop outline survives its JSON form, is read leniently, is refused with the
// first of the five validation messages, bounds arcs and splines by their samples, is edited
// only through validated steps, and resizes the frame from a captured base keeping an anchor.
#include "SceneTestSupport.h"
#include "scene/objects/2d/Viewport.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Tavrin;
using SceneTest::near;
using Path = Viewport::CropPath;

Q_DECLARE_METATYPE(Tavrin::Viewport::CropPath)

namespace {

Path polyline(const QList<QPointF> &points, const QList<double> &bulges = {})
{
    Path path;
    path.kind = Path::Polyline;
    path.points = points;
    path.bulges = bulges;
    return path;
}

Path rectangle(double w, double h)
{
    Path path;
    path.width = w;
    path.height = h;
    return path;
}

} // namespace

class tst_ViewportCrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SceneTest::registerAll(); }
    void jsonRoundTrip();
    void lenientDecode_data();
    void lenientDecode();
    void validation_data();
    void validation();
    void boundsOfArcsAndSplines();
    void emptyShapeIsTheFrameRectangle();
    void editSteps();
    void finishWithoutCommit();
    void resize();
    void resizeRefusals();
};

void tst_ViewportCrop::jsonRoundTrip()
{
    const Path rect = Viewport::decodeCropPath(Viewport::encodeCropPath(rectangle(300, 200)));
    QCOMPARE(rect.kind, Path::Rectangle);
    QCOMPARE(rect.width, 300.0);
    QCOMPARE(rect.height, 200.0);

    const QString text = Viewport::encodeCropPath(polyline({{0, 0}, {10, 0}, {10, 10}}, {0.5}));
    QVERIFY(text.contains(QStringLiteral("\"version\":2")));
    QVERIFY(text.contains(QStringLiteral("\"kind\":\"polyline\"")));
    QVERIFY(text.contains(QStringLiteral("\"closed\":true")));
    const Path back = Viewport::decodeCropPath(text);
    QCOMPARE(back.points, (QList<QPointF>{{0, 0}, {10, 0}, {10, 10}}));
    QCOMPARE(back.bulges, QList<double>{0.5});

    Path spline;
    spline.kind = Path::Spline;
    spline.fitPoints = {{0, 0}, {100, 0}, {50, 80}};
    spline.beginTangent = {1, 0};
    spline.endTangent = {0, 1};
    const Path splineBack = Viewport::decodeCropPath(Viewport::encodeCropPath(spline));
    QCOMPARE(splineBack.kind, Path::Spline);
    QCOMPARE(splineBack.fitPoints, spline.fitPoints);
    QCOMPARE(splineBack.endTangent, QPointF(0, 1));
}

void tst_ViewportCrop::lenientDecode_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<double>("width");
    QTest::newRow("not an object") << "[1,2]" << 0 << QList<QPointF>{} << 0.0;
    QTest::newRow("old pts form")
        << "{\"pts\":[[0,0],[5,0],[5,5]],\"kind\":\"rectangle\",\"width\":9}" << 1
        << QList<QPointF>{{0, 0}, {5, 0}, {5, 5}} << 0.0;
    QTest::newRow("kind ignores case") << "{\"kind\":\"PolyLine\",\"points\":[[1,2],[3,4],[5,6]]}"
                                       << 1 << QList<QPointF>{{1, 2}, {3, 4}, {5, 6}} << 0.0;
    QTest::newRow("unknown kind is a rectangle")
        << "{\"kind\":\"blob\",\"width\":7}" << 0 << QList<QPointF>{} << 7.0;
    QTest::newRow("short and odd points read as origin")
        << "{\"kind\":\"polyline\",\"points\":[[1],\"x\",[\"a\",2],[4,4]]}" << 1
        << QList<QPointF>{{0, 0}, {0, 0}, {0, 2}, {4, 4}} << 0.0;
    QTest::newRow("repeated closing vertices dropped")
        << "{\"kind\":\"polyline\",\"points\":[[0,0],[9,0],[9,9],[0,0],[0.00000001,0]]}" << 1
        << QList<QPointF>{{0, 0}, {9, 0}, {9, 9}} << 0.0;
}

void tst_ViewportCrop::lenientDecode()
{
    QFETCH(QString, json);
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, points);
    QFETCH(double, width);
    const Path path = Viewport::decodeCropPath(json);
    QCOMPARE(int(path.kind), kind);
    QCOMPARE(path.points, points);
    QCOMPARE(path.width, width);
}

void tst_ViewportCrop::validation_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("rectangle") << rectangle(10, 5) << QString();
    QTest::newRow("flat rectangle") << rectangle(0, 5) << "Crop rectangle must have positive size.";
    QTest::newRow("two points") << polyline({{0, 0}, {1, 0}})
                                << "Crop must be one closed path with at least three points.";
    QTest::newRow("equal neighbours")
        << polyline({{0, 0}, {0, 0}, {5, 5}}) << "Crop contains a degenerate segment.";
    QTest::newRow("collinear") << polyline({{0, 0}, {5, 0}, {10, 0}})
                               << "Crop has no non-zero winding area.";
    QTest::newRow("symmetric bow-tie has no area")
        << polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}) << "Crop has no non-zero winding area.";
    QTest::newRow("crossed quadrilateral")
        << polyline({{0, 0}, {10, 10}, {10, 0}, {0, 20}}) << "Crop path self-intersects.";
    QTest::newRow("triangle") << polyline({{0, 0}, {10, 0}, {0, 10}}) << QString();
}

void tst_ViewportCrop::validation()
{
    QFETCH(Path, path);
    QFETCH(QString, message);
    QString error;
    QCOMPARE(Viewport::validateCropPath(path, &error), message.isEmpty());
    QCOMPARE(error, message);
    QCOMPARE(Viewport::validateCropPath(path), message.isEmpty());

    Viewport v;
    QCOMPARE(v.setCropPath(path), message.isEmpty());
    QCOMPARE(v.cropRevision().value(), message.isEmpty() ? 1 : 0);
    QCOMPARE(v.cropShape().value().isEmpty(), !message.isEmpty());
}

void tst_ViewportCrop::boundsOfArcsAndSplines()
{
    Viewport v;
    // A half circle over the chord (0,0)-(100,0) reaches 50 away from it, on whichever side;
    // the vertices alone span only 10.
    QVERIFY(v.setCropPath(polyline({{0, 0}, {100, 0}, {100, 10}, {0, 10}}, {1.0})));
    const QRectF arc = v.cropLocalBoundingRect();
    QVERIFY(near(arc.width(), 100.0, 1e-9));
    QVERIFY2(arc.height() >= 50.0 - 1e-6, qPrintable(QString::number(arc.height())));
    // Setting the same path again still counts as a new crop.
    QVERIFY(v.setCropPath(v.cropPath()));
    QCOMPARE(v.cropRevision().value(), 2);
    QCOMPARE(v.cropPolygonLocal().size(), 4);

    Path spline;
    spline.kind = Path::Spline;
    spline.fitPoints = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    QVERIFY(v.setCropPath(spline));
    const QRectF curved = v.cropLocalBoundingRect();
    QVERIFY(curved.width() > 100.0 && curved.height() > 100.0);
}

void tst_ViewportCrop::emptyShapeIsTheFrameRectangle()
{
    Viewport v;
    QCOMPARE(v.cropLocalBoundingRect(), QRectF(-1000, -750, 2000, 1500));
    QVERIFY(v.cropPolygonLocal().isEmpty());
    QCOMPARE(v.cropPath().kind, Path::Rectangle);
    QCOMPARE(v.cropPath().width, 2000.0);
    QVERIFY(v.editHandles().isEmpty());
}

void tst_ViewportCrop::editSteps()
{
    Viewport v;
    QSignalSpy changed(&v, &Viewport::cropEditChanged);
    QSignalSpy rejected(&v, &Viewport::cropEditRejected);
    QVERIFY(!v.moveEditVertex(0, {0, 0}));
    v.beginCropEdit();
    QCOMPARE(v.editHandles().size(), 4);
    QCOMPARE(v.editEdgesLocal().size(), 4);
    QCOMPARE(v.editHandles().at(2).position, QPointF(1000, 750));

    // Moving a corner of the rectangle makes it a four-point polyline.
    QVERIFY(v.moveEditVertex(2, {1200, 900}));
    QCOMPARE(v.cropEditPath().kind, Path::Polyline);
    QCOMPARE(v.cropEditPath().points.size(), 4);
    QCOMPARE(v.cropLocalBoundingRect(), QRectF(-1000, -750, 2200, 1650));
    QCOMPARE(changed.count(), 1);

    // A step that would cross the outline is refused with its message.
    QVERIFY(!v.moveEditVertex(0, {1500, 0}));
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(rejected.at(0).at(0).toString(), QStringLiteral("Crop path self-intersects."));
    QVERIFY(!v.moveEditVertex(4, {0, 0}));

    QVERIFY(v.removeEditVertex(3));
    QCOMPARE(v.editHandles().size(), 3);
    QVERIFY(!v.editHandles().at(0).removable);
    QVERIFY(!v.removeEditVertex(0));
    QVERIFY(v.insertEditVertex(2, {-1100, 0}));
    QCOMPARE(v.editHandles().size(), 4);
    QCOMPARE(v.editHandles().at(3).position, QPointF(-1100, 0));

    QVERIFY(v.finishCropEdit(true));
    QCOMPARE(v.cropRevision().value(), 1);
    QCOMPARE(v.cropPolygonLocal().size(), 4);
}

void tst_ViewportCrop::finishWithoutCommit()
{
    Viewport v;
    QSignalSpy changed(&v, &Viewport::cropEditChanged);
    QVERIFY(!v.finishCropEdit(false));
    v.beginCropEdit();
    QVERIFY(v.updateCropEdit(polyline({{0, 0}, {10, 0}, {0, 10}})));
    QString error;
    QVERIFY(!v.updateCropEdit(rectangle(0, 0), &error));
    QCOMPARE(error, QStringLiteral("Crop rectangle must have positive size."));
    QVERIFY(v.finishCropEdit(false));
    QCOMPARE(changed.count(), 2);
    QVERIFY(v.cropShape().value().isEmpty());
    QCOMPARE(v.cropRevision().value(), 0);
}

void tst_ViewportCrop::resize()
{
    Viewport v;
    v.location().setValue(glm::dvec3(500, 400, 0));
    v.sourceCenter().setValue(glm::dvec3(10, 20, 0));
    const Viewport::CropResizeBase base = v.captureCropResizeBase();
    QVERIFY(base.valid);
    // Doubling the width about the left edge keeps that edge where it was.
    QVERIFY(v.resizeCropFrom(base, 2, 1, QPointF(-1000, 0)));
    QCOMPARE(v.width().value(), 4000.0);
    QCOMPARE(v.height().value(), 1500.0);
    QVERIFY(near(v.location().value(), glm::dvec3(1500, 400, 0)));
    QVERIFY(near(v.sourceCenter().value(), glm::dvec3(10 + 1000 * 50, 20, 0)));
    QCOMPARE(v.cropRevision().value(), 1);
    QCOMPARE(v.worldBounds().left(), -500.0);

    // A crop outline scales with the frame; applyScaleAround scales about a sheet point.
    QVERIFY(v.setCropPath(polyline({{0, 0}, {100, 0}, {0, 100}})));
    v.applyScaleAround(v.localTransform(), 2.0, 1500, 400);
    QCOMPARE(v.cropPath().points, (QList<QPointF>{{0, 0}, {200, 0}, {0, 200}}));
}

void tst_ViewportCrop::resizeRefusals()
{
    Viewport v;
    const Viewport::CropResizeBase base = v.captureCropResizeBase();
    QVERIFY(!v.resizeCropFrom(base, 0, 1, {}));
    QVERIFY(!v.resizeCropFrom(base, 1, std::nan(""), {}));
    QVERIFY(!v.resizeCropFrom(base, 1, 1, QPointF(INFINITY, 0)));
    v.beginCropEdit();
    QVERIFY(!v.resizeCropFrom(base, 2, 2, {}));
    v.finishCropEdit(false);
    QVERIFY(!v.resizeCropFrom(Viewport::CropResizeBase{}, 2, 2, {}));
    QCOMPARE(v.width().value(), 2000.0);
    QCOMPARE(v.cropRevision().value(), 0);
    // A negative factor counts by its size.
    QVERIFY(v.resizeCropAboutCentre(-2, 1));
    QCOMPARE(v.width().value(), 4000.0);
}

QTEST_GUILESS_MAIN(tst_ViewportCrop)
#include "tst_ViewportCrop.moc"
