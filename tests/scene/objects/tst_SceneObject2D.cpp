// Protects the plan object base: its attribute order and defaults, editing operations that
// change nothing unless a subclass supplies them, and origin shifts in the parent's axes.

#include "scene/objects/SceneObject2D.h"

#include "SceneTestSupport.h"

#include <QTest>

#include <numbers>

using namespace Tavrin;
using SceneTest::near;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {

class ShiftablePlan : public SceneObject2D
{
public:
    using SceneObject2D::shiftOriginLocal;
};

} // namespace

class TestSceneObject2D : public QObject
{
    Q_OBJECT

private slots:
    void attributesAndDefaults();
    void baseEditingChangesNothing();
    void shiftOriginLocal_data();
    void shiftOriginLocal();
};

void TestSceneObject2D::attributesAndDefaults()
{
    SceneObject2D plan;
    QStringList names;
    for (const Attribute *attribute : plan.attributes()) {
        names << attribute->name();
    }
    QCOMPARE(names.size(), 3 + 12 + 15 + 2);
    QCOMPARE(
        names.mid(15),
        (QStringList{"StrokeColor", "StrokeWidth", "StrokeStyle", "StrokeInherited",
                     "UseClassStrokeColor", "FillColor", "FillOpacity", "UseClassFillColor",
                     "FillType", "FillTextureId", "FillTextureFit", "FillGradient", "FillFilter",
                     "FillClip", "IsClosed", "StretchBehavior", "ExtrudeHeight"}));
    QCOMPARE(plan.stretchBehavior().value(), 0);
    QCOMPARE(plan.extrudeHeight().value(), 0.0);
    QCOMPARE(SceneObject2D::stretchBehaviorOptions().at(4).second, QStringLiteral("Keep centred"));
}

void TestSceneObject2D::baseEditingChangesNothing()
{
    SceneObject2D plan;
    const QVariantMap before = plan.attributesToVariantMap();
    QVERIFY(plan.editHandles().isEmpty());
    QVERIFY(plan.editEdgesLocal().isEmpty());
    QVERIFY(plan.extrusionFootprintLocal(48).isEmpty());
    QVERIFY(!plan.moveEditVertex(0, QPointF(1, 1)));
    QVERIFY(!plan.moveEditEdge(0, QPointF(1, 1), QPointF(2, 2)));
    QVERIFY(!plan.insertEditVertex(0, QPointF(1, 1)));
    QVERIFY(!plan.removeEditVertex(0));
    plan.normalizeAfterEdit();
    QCOMPARE(plan.attributesToVariantMap(), before);

    QVERIFY(!plan.extrusionFootprintClosed());
    plan.appearance().isClosed().setValue(true);
    QVERIFY(plan.extrusionFootprintClosed());
}

void TestSceneObject2D::shiftOriginLocal_data()
{
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<glm::dvec3>("expectedMove");
    QTest::newRow("below the threshold") << QPointF(1e-13, -1e-13) << glm::dvec3(0, 0, 0);
    QTest::newRow("along local x") << QPointF(100, 0) << glm::dvec3(0, 200, 0);
    QTest::newRow("along local y") << QPointF(0, 10) << glm::dvec3(-30, 0, 0);
}

void TestSceneObject2D::shiftOriginLocal()
{
    QFETCH(QPointF, delta);
    QFETCH(glm::dvec3, expectedMove);
    ShiftablePlan plan;
    plan.setLocalTransform(
        SceneTest::placement({5, 6, 7}, {0, 0, std::numbers::pi / 2}, {2, 3, 1}));
    plan.shiftOriginLocal(delta);
    QVERIFY(near(plan.location().value() - glm::dvec3(5, 6, 7), expectedMove));
}

QTEST_GUILESS_MAIN(TestSceneObject2D)
#include "tst_SceneObject2D.moc"
