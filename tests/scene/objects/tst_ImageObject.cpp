// A placed image keeps its ratio when one side is edited, resizes about the corner or side
// opposite the dragged handle as it was when the drag began, and never below 10 x 10; a PDF
// page reports its box and nothing to edit.

#include "PrimitiveTestSupport.h"
#include "core/Transaction.h"
#include "scene/objects/2d/ImageObject.h"
#include "scene/objects/2d/PdfObject.h"

#include <QTest>

using namespace Tavrin;
using PrimitiveTest::near;

namespace {

ImageObject *image(Document &doc, double width, double height, double aspect)
{
    auto *object = SceneTest::add<ImageObject>(doc);
    doc.openTransaction(QStringLiteral("Place image"));
    object->aspect().setValue(aspect);
    object->width().setValue(width);
    object->height().setValue(height);
    doc.commitTransaction();
    object->normalizeAfterEdit(); // the placement gesture ends
    return object;
}

} // namespace

class tst_ImageObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void newImage();
    void lockedAspectFollowsOneSide();
    void bothSidesAtOnceStayAsSet();
    void unlockedAspectAdjustsNothing();
    void cornerDrag_data();
    void cornerDrag();
    void edgeDragKeepsTheOppositeSide();
    void pdfPageReportsItsBox();
    void sourceFileEditSurvivesSaving();
};

void tst_ImageObject::newImage()
{
    ImageObject object;
    QCOMPARE(object.label().value(), QStringLiteral("Image"));
    QVERIFY(object.lockAspect().value());
    QCOMPARE(object.aspect().value(), 0.0);
    for (const EditHandle &h : object.editHandles()) {
        QVERIFY(near(h.position, QPointF(0, 0)));
    }
    QVERIFY(object.extrusionFootprintLocal(48).isEmpty());
}

void tst_ImageObject::lockedAspectFollowsOneSide()
{
    Document doc;
    ImageObject *object = image(doc, 400, 200, 2);
    doc.openTransaction(QStringLiteral("Width"));
    object->width().setValue(600);
    QCOMPARE(object->height().value(), 300.0);
    doc.commitTransaction();
    doc.undo(); // one step brings both back
    QCOMPARE(object->width().value(), 400.0);
    QCOMPARE(object->height().value(), 200.0);

    doc.openTransaction(QStringLiteral("Height"));
    object->height().setValue(50);
    doc.commitTransaction();
    QCOMPARE(object->width().value(), 100.0);
}

void tst_ImageObject::bothSidesAtOnceStayAsSet()
{
    Document doc;
    ImageObject *object = image(doc, 400, 200, 2);
    // A change that reaches the handler with both sides already different (a pasted size).
    object->width().fromVariant(500.0);
    object->height().fromVariant(100.0);
    emit object->objectChanged();
    QCOMPARE(object->width().value(), 500.0);
    QCOMPARE(object->height().value(), 100.0);
}

void tst_ImageObject::unlockedAspectAdjustsNothing()
{
    Document doc;
    ImageObject *object = image(doc, 400, 200, 2);
    object->lockAspect().setValue(false);
    object->width().setValue(600);
    QCOMPARE(object->height().value(), 200.0);
}

void tst_ImageObject::cornerDrag_data()
{
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<bool>("keepAspect");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("free") << QPointF(300, 100) << false << QSizeF(500, 200);
    QTest::newRow("keeping the ratio") << QPointF(300, 250) << true << QSizeF(700, 350);
    QTest::newRow("onto the opposite corner") << QPointF(-200, -100) << false << QSizeF(10, 10);
    QTest::newRow("past the opposite corner") << QPointF(-300, -150) << false << QSizeF(100, 50);
}

void tst_ImageObject::cornerDrag()
{
    QFETCH(QPointF, target);
    QFETCH(bool, keepAspect);
    QFETCH(QSizeF, size);
    Document doc;
    ImageObject *object = image(doc, 400, 200, 2);
    object->location().setValue({1000, 1000, 0});
    object->rotation().setValue({0, 0, 0.3});
    const QPointF world0 = object->localToWorld(QPointF(-200, -100));
    const QPointF worldTarget = object->localToWorld(target);

    doc.openTransaction(QStringLiteral("Resize"));
    object->resizeDragActive = true;
    object->resizeKeepsAspect = keepAspect;
    QVERIFY(object->moveEditVertex(2, target));
    // A second step of the same drag measures from the captured corner again.
    QVERIFY(object->moveEditVertex(2, object->worldToLocal(worldTarget)));
    object->normalizeAfterEdit();
    doc.commitTransaction();

    QVERIFY(std::abs(object->width().value() - size.width()) < 1e-9);
    QVERIFY(std::abs(object->height().value() - size.height()) < 1e-9);
    // The opposite corner stays where it was, on whichever side the box now lies.
    bool anchored = false;
    for (const QPointF &corner : object->keyVertices()) {
        anchored = anchored || near(corner, world0, 1e-6);
    }
    QVERIFY(anchored);
    QVERIFY(!object->resizeDragActive && !object->resizeKeepsAspect);
}

void tst_ImageObject::edgeDragKeepsTheOppositeSide()
{
    Document doc;
    ImageObject *object = image(doc, 400, 200, 2);
    object->resizeDragActive = true;
    QVERIFY(object->moveEditEdge(1, QPointF(500, 0), QPointF(0, 0)));
    object->normalizeAfterEdit();
    QCOMPARE(object->width().value(), 700.0);
    QCOMPARE(object->height().value(), 200.0);
    QVERIFY(near(object->keyVertices()[0], QPointF(-200, -100)));
    QVERIFY(!object->moveEditEdge(4, QPointF(), QPointF()));
}

void tst_ImageObject::pdfPageReportsItsBox()
{
    PdfObject page;
    page.width().setValue(2100);
    page.height().setValue(2970);
    page.location().setValue({100, 200, 0});
    const QList<QPointF> corners = page.keyVertices();
    QCOMPARE(corners.size(), 4);
    QVERIFY(near(corners[0], QPointF(-950, -1285)));
    QVERIFY(near(corners[2], QPointF(1150, 1685)));
    QVERIFY(near(page.worldBounds(), QRectF(-950, -1285, 2100, 2970)));
    QVERIFY(page.editHandles().isEmpty());
    QVERIFY(page.editEdgesLocal().isEmpty());
    QVERIFY(page.extrusionFootprintLocal(48).isEmpty());
    QCOMPARE(page.label().value(), QStringLiteral("PDF Page"));
}

// A path written through the name lookup (attribute panel, scripts) must be the one saved:
// a second attribute of the same name would shadow it in the saved map and lose the edit.
void tst_ImageObject::sourceFileEditSurvivesSaving()
{
    ImageObject image;
    PdfObject page;
    const QList<SceneObject *> objects{&image, &page};
    for (SceneObject *object : objects) {
        int named = 0;
        for (const Attribute *attribute : object->attributes()) {
            named += attribute->name() == QLatin1String("SourceFile") ? 1 : 0;
        }
        QCOMPARE(named, 1);
        object->attributeByName(QStringLiteral("SourceFile"))
            ->fromVariant(QStringLiteral("/shows/logo.png"));
        const QVariantMap saved = object->attributesToVariantMap();
        QCOMPARE(saved.value(QStringLiteral("SourceFile")).toString(),
                 QStringLiteral("/shows/logo.png"));
    }
    ImageObject loaded;
    loaded.attributesFromVariantMap(image.attributesToVariantMap());
    QCOMPARE(loaded.sourceFile().value(), QStringLiteral("/shows/logo.png"));
}

QTEST_GUILESS_MAIN(tst_ImageObject)
#include "tst_ImageObject.moc"
