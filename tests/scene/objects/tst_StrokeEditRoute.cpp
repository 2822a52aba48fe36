// Protects where stroke edits land (the object type for objects that follow it, each type
// once) and the one-time migration that unlinks strokes whose width or style differ from
// their type's, silently.

#include "scene/objects/StrokeEditRoute.h"

#include "SceneTestSupport.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QTest>

using namespace Tavrin;
using SceneTest::add;

namespace {

constexpr qint32 kTypeColour = qint32(0xFF3366CCu);

SceneObject2D *linkedShape(Document &doc, ObjectType *type, bool follows)
{
    auto *shape = add<SceneObject2D>(doc);
    shape->objectType().setLink(type);
    shape->appearance().useClassStrokeColor().setValue(follows);
    return shape;
}

Actor *linkedActor(Document &doc, ObjectType *type, bool strokeOverride, bool follows)
{
    auto *actor = add<Actor>(doc);
    actor->objectType().setLink(type);
    actor->strokeOverride().setValue(strokeOverride);
    actor->useClassStrokeColor().setValue(follows);
    return actor;
}

} // namespace

class TestStrokeEditRoute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void routeStrokeEdit();
    void migrationUnlinksOnlyDifferingStrokes();
    void migrationWithNothingToDo_data();
    void migrationWithNothingToDo();
};

void TestStrokeEditRoute::routeStrokeEdit()
{
    Document doc;
    auto *type = add<ObjectType>(doc);
    auto *other = add<ObjectType>(doc);
    auto *a = linkedShape(doc, type, true);
    auto *b = linkedShape(doc, type, true);
    auto *c = linkedShape(doc, type, true);
    auto *own = linkedShape(doc, type, false);
    auto *unresolved = linkedShape(doc, nullptr, true);
    auto *actorOwnStroke = linkedActor(doc, type, false, true);
    auto *actorFollowing = linkedActor(doc, other, true, true);
    auto *mesh = add<SceneObject3D>(doc);

    const StrokeEditRoute route = Tavrin::routeStrokeEdit(
        {a, nullptr, b, own, c, mesh, unresolved, actorOwnStroke, actorFollowing, own});
    QCOMPARE(route.objectTypes, (QList<ObjectType *>{type, other}));
    QCOMPARE(route.objects, (QList<SceneObject2D *>{own, unresolved, own}));
    QCOMPARE(route.actors, QList<Actor *>{actorOwnStroke});
}

void TestStrokeEditRoute::migrationUnlinksOnlyDifferingStrokes()
{
    Document doc;
    auto *type = add<ObjectType>(doc);
    type->strokeColour().setValue(kTypeColour);
    type->appearance().strokeWidth().setValue(5.0);
    type->appearance().strokeStyle().setValue(Appearance2D::Dashed);

    auto *same = linkedShape(doc, type, true);
    same->appearance().strokeWidth().setValue(5.0);
    same->appearance().strokeStyle().setValue(Appearance2D::Dashed);
    auto *otherStyle = linkedShape(doc, type, true);
    otherStyle->appearance().strokeWidth().setValue(5.0);
    otherStyle->appearance().strokeInherited().setValue(true);
    auto *actorNoWidth = linkedActor(doc, type, true, true);
    actorNoWidth->strokeWidth().setValue(5.0);
    auto *actorSameWidth = linkedActor(doc, type, true, true);
    actorSameWidth->strokeWidthOverride().setValue(true);
    actorSameWidth->strokeWidth().setValue(5.0);
    doc.setModified(false);

    QVERIFY(unlinkStrokesDifferingFromType(&doc));

    QVERIFY(same->appearance().useClassStrokeColor().value());
    QCOMPARE(same->appearance().strokeColor().value(), Appearance2D::kDefaultStrokeColor);
    QVERIFY(!otherStyle->appearance().useClassStrokeColor().value());
    QVERIFY(!otherStyle->appearance().strokeInherited().value());
    QCOMPARE(otherStyle->appearance().strokeColor().value(), kTypeColour);
    QCOMPARE(otherStyle->appearance().strokeStyle().value(), qint32(Appearance2D::Solid));
    QVERIFY(!actorNoWidth->useClassStrokeColor().value());
    QCOMPARE(actorNoWidth->strokeColor().value(), kTypeColour);
    QVERIFY(actorSameWidth->useClassStrokeColor().value());

    QVERIFY(!doc.isModified());
    QVERIFY(doc.undoStack().empty());
    QCOMPARE(otherStyle->appearance().strokeColor().modifiedTime(), quint32(0));
}

void TestStrokeEditRoute::migrationWithNothingToDo_data()
{
    QTest::addColumn<bool>("silentBefore");
    QTest::newRow("document not silent") << false;
    QTest::newRow("document already silent") << true;
}

void TestStrokeEditRoute::migrationWithNothingToDo()
{
    QFETCH(bool, silentBefore);
    Document doc;
    auto *type = add<ObjectType>(doc);
    linkedShape(doc, type, false)->appearance().strokeWidth().setValue(9.0);
    linkedShape(doc, nullptr, true)->appearance().strokeWidth().setValue(9.0);
    linkedActor(doc, type, false, true);
    doc.setSilent(silentBefore);

    QVERIFY(!unlinkStrokesDifferingFromType(&doc));
    QCOMPARE(doc.isSilent(), silentBefore);
    QVERIFY(!unlinkStrokesDifferingFromType(nullptr));
}

QTEST_GUILESS_MAIN(TestStrokeEditRoute)
#include "tst_StrokeEditRoute.moc"
