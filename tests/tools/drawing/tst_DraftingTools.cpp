// Lines, rectangles, points and actors drawn through their tools are each exactly one undo
// step with the geometry the clicks or typed values gave; a refused creation leaves the
// gesture running (line, rectangle) or places nothing (actor), and leaves no undo step.

#include "../ConfigSandbox.h"
#include "ToolTestHost.h"
#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/data/SceneUnits.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PointObject.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/Actor.h"
#include "tools/drawing/KeybindingsManager.h"
#include "tools/drawing/LineTool.h"
#include "tools/drawing/PlaceActorTool.h"
#include "tools/drawing/PointTool.h"
#include "tools/drawing/RectangleTool.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;

namespace {

glm::dvec3 v(double x, double y)
{
    return {x, y, 0.0};
}

bool near(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return glm::length(a - b) < 1e-6;
}

template <class T> QList<T *> objectsOf(const Document &doc)
{
    QList<T *> found;
    for (const auto &object : doc.objects()) {
        if (auto *typed = qobject_cast<T *>(object.get())) {
            found << typed;
        }
    }
    return found;
}

Asset *addAsset(Document &doc)
{
    doc.openTransaction(QStringLiteral("Asset"));
    auto *asset = static_cast<Asset *>(doc.addObject(std::make_unique<Asset>()));
    doc.commitTransaction();
    return asset;
}

} // namespace

class tst_DraftingTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineIsOneUndoStep();
    void lineWithTypedLengthAndDrag();
    void rectangleIsOneUndoStep();
    void rectangleKeepsItsCornerWhenRefused();
    void rectangleTypedSize();
    void pointPerClick();
    void placeActor();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_DraftingTools::initTestCase()
{
    m_sandbox = new ConfigSandbox;
    registerSceneDataTypes();
    registerSceneObjectTypes();
    registerSceneObjectSystems();
    registerPrimitiveTypes();
    KeybindingsManager::instance();
    SceneUnits::instance()->setUnit(SceneUnits::Millimetres);
}

void tst_DraftingTools::lineIsOneUndoStep()
{
    Document doc;
    LineTool tool;
    QCOMPARE(tool.toolTip(), QStringLiteral("Line  (L)"));
    QCOMPARE(tool.surface(), 2);
    tool.activate(&doc);
    ToolTestHost host(tool, &doc);
    QSignalSpy inserted(&tool, &Tool::objectInserted);

    host.click(QPointF(0, 0));
    host.click(QPointF(0, 0));
    QVERIFY(doc.objects().empty());
    QVERIFY(doc.undoStackNames().isEmpty());
    QCOMPARE(tool.gestureState(), int(DrawingTool::Placing));
    QCOMPARE(tool.anchor(), QPointF(0, 0));

    host.click(QPointF(1000, 0));
    QCOMPARE(tool.gestureState(), int(DrawingTool::Idle));
    QCOMPARE(inserted.count(), 1);
    const QList<LineObject *> lines = objectsOf<LineObject>(doc);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(inserted.first().first().value<DocumentObject *>(), lines.first());
    QCOMPARE(lines.first()->location().value(), v(500, 0));
    QCOMPARE(lines.first()->startPoint().value(), v(-500, 0));
    QCOMPARE(lines.first()->endPoint().value(), v(500, 0));
    QCOMPARE(doc.undoStackNames(), QStringList{"Draw Line"});
    doc.undo();
    QVERIFY(doc.objects().empty());
    doc.redo();
    QCOMPARE(objectsOf<LineObject>(doc).size(), 1);

    // Lines are not chained: the next click starts a new line.
    host.click(QPointF(0, 500));
    QCOMPARE(objectsOf<LineObject>(doc).size(), 1);
}

void tst_DraftingTools::lineWithTypedLengthAndDrag()
{
    Document doc;
    LineTool tool;
    qint64 clock = 0;
    tool.setClock([&clock] { return clock; });
    tool.activate(&doc);
    ToolTestHost host(tool, &doc);

    host.click(QPointF(0, 0));
    host.move(QPointF(0, 300));
    host.type(QStringLiteral("2000"));
    QVERIFY(host.key(Qt::Key_Return, QStringLiteral("\r")));
    LineObject *typed = objectsOf<LineObject>(doc).value(0);
    QVERIFY(typed);
    QVERIFY(near(typed->location().value(), v(0, 10000)));
    QVERIFY(near(typed->endPoint().value() - typed->startPoint().value(), v(0, 20000)));

    host.press(QPointF(100, 100));
    host.move(QPointF(400, 100), Qt::LeftButton);
    clock += 300;
    host.release(QPointF(400, 100));
    QCOMPARE(objectsOf<LineObject>(doc).size(), 2);
    QCOMPARE(doc.undoStackNames(), (QStringList{"Draw Line", "Draw Line"}));
}

void tst_DraftingTools::rectangleIsOneUndoStep()
{
    Document doc;
    RectangleTool tool;
    QCOMPARE(tool.toolTip(), QStringLiteral("Rectangle  (B)"));
    tool.activate(&doc);
    ToolTestHost host(tool, &doc);

    host.click(QPointF(0, 0));
    QVERIFY(tool.cornerPlaced());
    host.move(QPointF(3000, -2000));
    QVERIFY(tool.previewLine().isNull());
    QCOMPARE(tool.previewPath().boundingRect(), QRectF(0, -2000, 3000, 2000));
    QCOMPARE(tool.previewText(), QStringLiteral("300 mm × 200 mm"));
    host.click(QPointF(3000, -2000));

    const QList<RectangleObject *> rectangles = objectsOf<RectangleObject>(doc);
    QCOMPARE(rectangles.size(), 1);
    QCOMPARE(rectangles.first()->location().value(), v(1500, -1000));
    QCOMPARE(rectangles.first()->corner1().value(), v(-1500, -1000));
    QCOMPARE(rectangles.first()->corner2().value(), v(1500, 1000));
    QVERIFY(!tool.cornerPlaced());
    QVERIFY(tool.previewPath().isEmpty());
    QCOMPARE(doc.undoStackNames(), QStringList{"Draw Rectangle"});
    doc.undo();
    QVERIFY(doc.objects().empty());
}

void tst_DraftingTools::rectangleKeepsItsCornerWhenRefused()
{
    Document doc;
    RectangleTool tool;
    tool.activate(&doc);
    ToolTestHost host(tool, &doc);
    host.click(QPointF(100, 100));
    host.click(QPointF(100, 900));
    QVERIFY(doc.objects().empty());
    QVERIFY(doc.undoStackNames().isEmpty());
    QCOMPARE(tool.anchor(), QPointF(100, 900));
    QCOMPARE(tool.firstCorner(), QPointF(100, 100));
    host.click(QPointF(500, 300));
    const QList<RectangleObject *> rectangles = objectsOf<RectangleObject>(doc);
    QCOMPARE(rectangles.size(), 1);
    QCOMPARE(rectangles.first()->location().value(), v(300, 200));

    // Cancelling forgets the corner.
    host.click(QPointF(0, 0));
    QVERIFY(host.key(Qt::Key_Escape));
    QVERIFY(!tool.cornerPlaced());
}

void tst_DraftingTools::rectangleTypedSize()
{
    Document doc;
    RectangleTool tool;
    tool.activate(&doc);
    ToolTestHost host(tool, &doc);
    host.click(QPointF(0, 0));
    host.move(QPointF(-50, -70));
    host.type(QStringLiteral("1000,500"));
    QCOMPARE(tool.previewText(), QStringLiteral("→ W 1000 mm\n  H 500 mm"));
    QCOMPARE(tool.current(), QPointF(-10000, -5000));
    host.key(Qt::Key_Return, QStringLiteral("\r"));
    const QList<RectangleObject *> rectangles = objectsOf<RectangleObject>(doc);
    QCOMPARE(rectangles.size(), 1);
    QCOMPARE(rectangles.first()->location().value(), v(-5000, -2500));
    QCOMPARE(rectangles.first()->corner2().value(), v(5000, 2500));
}

void tst_DraftingTools::pointPerClick()
{
    Document doc;
    PointTool tool;
    tool.activate(&doc);
    ToolTestHost host(tool, &doc);
    host.click(QPointF(10, 20));
    QCOMPARE(tool.gestureState(), int(DrawingTool::Idle));
    host.click(QPointF(30, 40));
    const QList<PointObject *> points = objectsOf<PointObject>(doc);
    QCOMPARE(points.size(), 2);
    QCOMPARE(points.at(1)->location().value(), v(30, 40));
    QCOMPARE(doc.undoStackNames(), (QStringList{"Draw Point", "Draw Point"}));
}

void tst_DraftingTools::placeActor()
{
    Document doc;
    Document elsewhere;
    Asset *asset = addAsset(doc);
    Asset *foreign = addAsset(elsewhere);
    PlaceActorTool tool;
    QCOMPARE(tool.surface(), 0);
    tool.activate(&doc);
    ToolTestHost host(tool, &doc);

    host.move(QPointF(200, 300));
    QCOMPARE(tool.previewPath().boundingRect(), QRectF(-300, -200, 1000, 1000));

    host.click(QPointF(10, 10));
    QVERIFY(objectsOf<Actor>(doc).isEmpty());
    tool.cancel();

    tool.setAsset(foreign);
    host.click(QPointF(10, 10));
    QVERIFY(objectsOf<Actor>(doc).isEmpty());
    tool.cancel();

    tool.setAsset(asset);
    host.click(QPointF(700, 800));
    const QList<Actor *> actors = objectsOf<Actor>(doc);
    QCOMPARE(actors.size(), 1);
    QCOMPARE(actors.first()->assetDef().target(), asset);
    QCOMPARE(actors.first()->location().value(), v(700, 800));
    QCOMPARE(doc.undoStackNames(), (QStringList{"Asset", "Place Actor"}));

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(asset->id());
    doc.commitTransaction();
    QCOMPARE(tool.asset(), nullptr);
    host.click(QPointF(5, 5));
    QCOMPARE(objectsOf<Actor>(doc).size(), 1);
    QCOMPARE(doc.undoStackNames().size(), 3);
}

QTEST_MAIN(tst_DraftingTools)
#include "tst_DraftingTools.moc"
