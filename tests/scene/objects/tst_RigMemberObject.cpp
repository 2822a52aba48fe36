// Protects the rig member's family rule (truss or pipe from type, name or schema), its joint
// attributes and their save form, and the joint cleanup on removal and duplication.
#include "scene/objects/other/RigMemberObject.h"

#include "SceneTestSupport.h"
#include "core/AttributeDefinition.h"
#include "core/DocumentObjectFactory.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QtTest>

using namespace Tavrin;

namespace {

// Adds a schema leaf of the kind the value suggests: text, float, int or float list.
void addLeaf(DocumentObject *object, const QString &key, const QVariant &value)
{
    AttributeDefinition leaf;
    leaf.key = key;
    switch (value.typeId()) {
    case QMetaType::QString:
        leaf.type = AttributeType::Text;
        break;
    case QMetaType::Int:
        leaf.type = AttributeType::Int;
        break;
    case QMetaType::QVariantList:
        leaf.type = AttributeType::Float;
        leaf.shape = AttributeShape::List;
        break;
    default:
        leaf.type = AttributeType::Float;
        break;
    }
    object->addDynamicAttribute(leaf)->fromVariant(value);
}

// A member around a plan equipment object of the given type (none when the name is empty).
RigMemberObject *addMember(Document &document, const QString &typeName, const QVariantMap &schema)
{
    auto *plan = SceneTest::add<EquipmentObject>(document);
    if (!typeName.isEmpty()) {
        plan->objectType().setLink(document.addObjectType(typeName));
    }
    for (auto it = schema.cbegin(); it != schema.cend(); ++it) {
        addLeaf(plan, it.key(), it.value());
    }
    auto *member = SceneTest::add<RigMemberObject>(document);
    member->children().addLink(plan);
    plan->parentGroup().setLink(member);
    member->object2D().setLink(plan);
    return member;
}

} // namespace

class tst_RigMemberObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void kind_data();
    void kind();
    void kindWithoutPlanEquipment();
    void attributesAndSaveForm();
    void removalClearsOnlyThatJoint();
    void duplicateStartsUnjoined();
    void braceSoup();
};

void tst_RigMemberObject::kind_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QVariantMap>("schema");
    QTest::addColumn<int>("kind");
    const QVariantMap diameter{{"diameter", 600.0}};
    const QVariantMap arc{{"diameter", 600.0}, {"arcAngle", 1.0}, {"radius", 20000.0}};
    QTest::newRow("straight truss type") << "Straight Truss" << diameter << 0;
    QTest::newRow("pipe type") << "Lighting Position (Pipe)" << QVariantMap() << 1;
    QTest::newRow("pipe type, arc schema") << "Lighting Position (Pipe)" << arc << 0;
    QTest::newRow("pipe type, junction schema")
        << "Lighting Position (Pipe)" << QVariantMap{{"legDirections", QString()}} << 0;
    QTest::newRow("truss in name, any case") << "box truss 30" << diameter << 0;
    QTest::newRow("name without truss")
        << "Ladder Bar" << QVariantMap{{"chordDiameter", 500.0}} << 1;
    QTest::newRow("untyped section")
        << QString() << QVariantMap{{"diameter", 600.0}, {"crossSectionShape", QString("Square")}}
        << 0;
    QTest::newRow("untyped section of another kind")
        << QString() << QVariantMap{{"diameter", 600.0}, {"crossSectionShape", 3}} << 0;
    QTest::newRow("untyped chord")
        << QString() << QVariantMap{{"diameter", 600.0}, {"chordDiameter", 0.0}} << 0;
    QTest::newRow("untyped diameter") << QString() << diameter << 1;
    QTest::newRow("untyped bare") << QString() << QVariantMap() << 0;
}

void tst_RigMemberObject::kind()
{
    QFETCH(QString, typeName);
    QFETCH(QVariantMap, schema);
    Document document;
    RigMemberObject *member = addMember(document, typeName, schema);
    QTEST(member->kind(), "kind");
}

void tst_RigMemberObject::kindWithoutPlanEquipment()
{
    Document document;
    auto *member = SceneTest::add<RigMemberObject>(document);
    QCOMPARE(member->kind(), 0);
    auto *plan = SceneTest::add<SceneObject2D>(document);
    member->object2D().setLink(plan);
    QVERIFY(!member->planEquipment());
    QCOMPARE(member->kind(), 0);
    QCOMPARE(RigMemberObject::familyOf(nullptr), 0);
}

void tst_RigMemberObject::attributesAndSaveForm()
{
    std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create("RigMemberObject"));
    auto *member = qobject_cast<RigMemberObject *>(made.get());
    QVERIFY(member);
    QCOMPARE(member->typeName(), QStringLiteral("RigMemberObject"));

    const QStringList own{"StartConnection", "EndConnection",   "Face2Connection",
                          "Face3Connection", "Face4Connection", "Face5Connection",
                          "Face0Coupler",    "Face1Coupler",    "Face2Coupler",
                          "Face3Coupler",    "Face4Coupler",    "Face5Coupler"};
    QStringList names;
    for (const Attribute *attribute : member->attributes()) {
        names.append(attribute->name());
    }
    const qsizetype object3D = names.indexOf("Object3D");
    QVERIFY(object3D >= 0);
    QCOMPARE(names.mid(object3D + 1, own.size()), own);
    QVERIFY(!member->faceConnection(6) && !member->faceCoupler(-1));

    member->faceCoupler(4)->setValue("F34 half coupler");
    const QVariantMap map = member->attributesToPersistentMap();
    for (int face = 0; face < RigMemberObject::MaxFaces; ++face) {
        QVERIFY(map.contains(own.at(face)));
        QCOMPARE(map.contains(QStringLiteral("Face%1Coupler").arg(face)), face == 4);
    }
}

void tst_RigMemberObject::removalClearsOnlyThatJoint()
{
    Document document;
    auto *member = SceneTest::add<RigMemberObject>(document);
    auto *other = SceneTest::add<RigMemberObject>(document);
    auto *kept = SceneTest::add<RigMemberObject>(document);
    member->faceConnection(3)->setLink(other);
    member->faceCoupler(3)->setValue("coupler");
    member->faceConnection(0)->setLink(kept);
    member->faceCoupler(0)->setValue("kept coupler");

    document.removeObjects({other->id()});
    QVERIFY(member->faceConnection(3)->targetId().isNull());
    QVERIFY(member->faceCoupler(3)->value().isEmpty());
    QCOMPARE(member->faceConnection(0)->target(), kept);
    QCOMPARE(member->faceCoupler(0)->value(), QStringLiteral("kept coupler"));
}

void tst_RigMemberObject::duplicateStartsUnjoined()
{
    Document document;
    RigMemberObject *member =
        addMember(document, "Straight Truss", QVariantMap{{"length", 20000.0}});
    auto *solid = SceneTest::add<SceneObject3D>(document);
    member->children().addLink(solid);
    solid->parentGroup().setLink(member);
    member->object3D().setLink(solid);
    auto *joined = SceneTest::add<RigMemberObject>(document);
    member->faceConnection(0)->setLink(joined);
    member->faceConnection(1)->setLink(joined);
    member->faceCoupler(1)->setValue("coupler");

    auto *copy = qobject_cast<RigMemberObject *>(member->duplicate(&document));
    QVERIFY(copy && copy != member);
    for (int face = 0; face < RigMemberObject::MaxFaces; ++face) {
        QVERIFY(copy->faceConnection(face)->targetId().isNull());
        QVERIFY(copy->faceCoupler(face)->value().isEmpty());
    }
    QVERIFY(copy->planEquipment() && copy->planEquipment() != member->planEquipment());
    QCOMPARE(copy->kind(), 0);
    // The source keeps its joins.
    QCOMPARE(member->faceConnection(1)->target(), joined);
    QCOMPARE(member->faceCoupler(1)->value(), QStringLiteral("coupler"));
}

void tst_RigMemberObject::braceSoup()
{
    RigMemberObject member;
    QVERIFY(member.braceSoupLocal() && member.braceSoupLocal()->empty());
    member.setBraceSoupLocal({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const auto first = member.braceSoupLocal();
    QCOMPARE(first->size(), size_t(3));
    QCOMPARE(member.braceSoupLocal(), first); // shared, not copied per call
    member.setBraceSoupLocal({});
    QVERIFY(member.braceSoupLocal()->empty());
    QCOMPARE(first->size(), size_t(3)); // handed-out lists never change
}

QTEST_GUILESS_MAIN(tst_RigMemberObject)
#include "tst_RigMemberObject.moc"
