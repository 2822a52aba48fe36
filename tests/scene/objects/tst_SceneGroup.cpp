// Protects groups and composites: bounds and key points from the members, depth-first
// descendants, copies that keep every member's world placement, members dropped on removal,
// and walks that end on cyclic Children lists read from a damaged file.

#include "scene/objects/other/SceneGroup.h"

#include "SceneTestSupport.h"
#include "scene/objects/other/CompositeObject.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QElapsedTimer>
#include <QTest>

#include <numbers>

using namespace Tavrin;
using SceneTest::add;
using SceneTest::near;

namespace {

SceneObject3D *box(Document &doc, SceneGroup *group, const QRectF &plan)
{
    auto *mesh = add<SceneObject3D>(doc);
    mesh->meshLocalMin().setValue({plan.left(), plan.top(), 0});
    mesh->meshLocalMax().setValue({plan.right(), plan.bottom(), 0});
    group->children().addLink(mesh);
    mesh->parentGroup().setLink(group);
    return mesh;
}

} // namespace

class TestSceneGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void boundsAndKeyVertices_data();
    void boundsAndKeyVertices();
    void descendantsListAGroupBeforeItsMembers();
    void duplicateKeepsEveryMemberInPlace();
    void removedMemberLeavesChildrenAndUndoBringsItBack();
    void addChild();
    void cyclicChildrenNeitherHangNorCrash_data();
    void cyclicChildrenNeitherHangNorCrash();
};

void TestSceneGroup::boundsAndKeyVertices_data()
{
    QTest::addColumn<QList<QRectF>>("members");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("empty group") << QList<QRectF>{} << QRectF();
    QTest::newRow("only points") << QList<QRectF>{QRectF(5, 5, 0, 0), QRectF(9, 1, 0, 0)}
                                 << QRectF();
    QTest::newRow("two rectangles")
        << QList<QRectF>{QRectF(0, 0, 10, 10), QRectF(20, -5, 10, 10)} << QRectF(0, -5, 30, 15);
    QTest::newRow("a point does not stretch the bounds")
        << QList<QRectF>{QRectF(100, 100, 0, 0), QRectF(0, 0, 10, 10)} << QRectF(0, 0, 10, 10);
}

void TestSceneGroup::boundsAndKeyVertices()
{
    QFETCH(QList<QRectF>, members);
    QFETCH(QRectF, expected);
    Document doc;
    auto *group = add<SceneGroup>(doc);
    for (const QRectF &plan : members) {
        box(doc, group, plan);
    }
    QCOMPARE(group->worldBounds(), expected);
    const QList<QPointF> corners = group->keyVertices();
    if (expected.isNull()) {
        QVERIFY(corners.isEmpty());
    } else {
        QCOMPARE(corners, (QList<QPointF>{expected.topLeft(), expected.topRight(),
                                          expected.bottomRight(), expected.bottomLeft()}));
    }
}

void TestSceneGroup::descendantsListAGroupBeforeItsMembers()
{
    Document doc;
    auto *outer = add<SceneGroup>(doc);
    auto *a = box(doc, outer, QRectF(0, 0, 1, 1));
    auto *inner = add<CompositeObject>(doc);
    outer->children().addLink(inner);
    auto *b = box(doc, inner, QRectF(0, 0, 1, 1));
    auto *c = box(doc, inner, QRectF(0, 0, 1, 1));
    auto *d = box(doc, outer, QRectF(0, 0, 1, 1));
    QCOMPARE(outer->descendantSceneObjects(), (QList<SceneObject *>{a, inner, b, c, d}));
}

void TestSceneGroup::duplicateKeepsEveryMemberInPlace()
{
    Document doc;
    auto *group = add<SceneGroup>(doc);
    group->setLocalTransform(SceneTest::placement({100, 100, 0}, {0, 0, std::numbers::pi / 4}));
    auto *first = box(doc, group, QRectF(0, 0, 10, 10));
    auto *second = box(doc, group, QRectF(0, 0, 5, 5));
    first->setLocalTransform(SceneTest::placement({10, 0, 0}, {0, 0, 0.3}, {2, 1, 1}));
    second->location().setValue({-40, 25, 8});

    doc.openTransaction(QStringLiteral("Duplicate"));
    auto *copy = qobject_cast<SceneGroup *>(group->duplicate(&doc));
    doc.commitTransaction();

    QVERIFY(copy && copy != group);
    QVERIFY(near(copy->worldMatrix(), group->worldMatrix()));
    const std::vector<DocumentObject *> copies = copy->children().targets();
    QCOMPARE(copies.size(), size_t(2));
    const SceneObject *originals[] = {first, second};
    for (size_t i = 0; i < copies.size(); ++i) {
        auto *member = qobject_cast<SceneObject3D *>(copies[i]);
        QVERIFY(member && member != originals[i]);
        QCOMPARE(member->parentGroup().target(), copy);
        QVERIFY(near(member->worldMatrix(), originals[i]->worldMatrix(), 1e-7));
    }
    QCOMPARE(copy->worldBounds(), group->worldBounds());

    doc.undo();
    QVERIFY(!doc.findObject(copy->id()));
    QCOMPARE(group->children().targets().size(), size_t(2));
}

void TestSceneGroup::removedMemberLeavesChildrenAndUndoBringsItBack()
{
    Document doc;
    auto *group = add<SceneGroup>(doc);
    auto *kept = box(doc, group, QRectF(0, 0, 1, 1));
    auto *removed = box(doc, group, QRectF(0, 0, 1, 1));
    const UniqueId removedId = removed->id();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(removedId);
    doc.commitTransaction();
    QCOMPARE(group->children().linkedIds(), std::vector<UniqueId>{kept->id()});

    doc.undo();
    QCOMPARE(group->children().linkedIds(), (std::vector<UniqueId>{kept->id(), removedId}));
    QCOMPARE(group->children().targets().back(), doc.findObject(removedId));
}

void TestSceneGroup::addChild()
{
    Document doc;
    auto *composite = add<CompositeObject>(doc);
    auto *part = add<SceneObject3D>(doc);
    part->location().setValue({3, 4, 5});

    composite->addChild(nullptr);
    QVERIFY(composite->children().linkedIds().empty());

    composite->addChild(part);
    QCOMPARE(composite->children().targets(), std::vector<DocumentObject *>{part});
    QCOMPARE(part->parentGroup().target(), composite);
    QCOMPARE(part->location().value(), glm::dvec3(3, 4, 5));
}

void TestSceneGroup::cyclicChildrenNeitherHangNorCrash_data()
{
    QTest::addColumn<bool>("selfContained");
    QTest::newRow("group inside itself") << true;
    QTest::newRow("two groups inside each other") << false;
}

void TestSceneGroup::cyclicChildrenNeitherHangNorCrash()
{
    QFETCH(bool, selfContained);
    Document doc;
    auto *first = add<SceneGroup>(doc);
    auto *second = selfContained ? first : add<SceneGroup>(doc);
    auto *firstBox = box(doc, first, QRectF(0, 0, 10, 10));
    auto *secondBox = box(doc, second, QRectF(20, 20, 10, 10));
    first->children().addLink(second);
    second->children().addLink(first);
    first->parentGroup().setLink(second);
    second->parentGroup().setLink(first);

    QElapsedTimer timer;
    timer.start();
    const QRectF bounds = first->worldBounds();
    QVERIFY(bounds.contains(QPointF(5, 5)));
    QCOMPARE(first->keyVertices().size(), 4);

    const QList<SceneObject *> below = first->descendantSceneObjects();
    QVERIFY(below.contains(firstBox));
    QVERIFY(below.contains(secondBox));
    QVERIFY(below.size() <= 6);

    doc.openTransaction(QStringLiteral("Duplicate"));
    auto *copy = qobject_cast<SceneGroup *>(first->duplicate(&doc));
    doc.commitTransaction();
    QVERIFY(copy);
    QVERIFY(!copy->children().targets().empty());
    QVERIFY(timer.elapsed() < 3000);
}

QTEST_GUILESS_MAIN(TestSceneGroup)
#include "tst_SceneGroup.moc"
