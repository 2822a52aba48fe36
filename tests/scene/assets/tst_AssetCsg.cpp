// Protects asset boolean solids: correct volumes, an input hash that changes exactly when the
// inputs do (nested content included, even when the document held its signals back), results
// kept on failure, the triangle budget, undo, and source-face lookup.

#include "scene/assets/AssetCsg.h"

#include "MeshTestShapes.h"
#include "SceneTestSupport.h"
#include "scene/data/Asset.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QSignalSpy>
#include <QTest>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using namespace Tavrin;
using MeshTestShapes::Soup;
using SceneTest::add;

Q_DECLARE_METATYPE(glm::dvec3)

namespace {

Soup unitCube()
{
    return MeshTestShapes::box(glm::dvec3(0.0), glm::dvec3(1.0));
}

// An asset holding one cube mesh, and a second asset that uses it as its base and cuts, unites
// or intersects a cube of a third asset placed at an offset.
struct Scene
{
    Document doc;
    Asset *solid = nullptr; // the boolean asset
    SceneObject3D *base = nullptr;
    Asset *tool = nullptr; // the operand's asset
    SceneObject3D *toolMesh = nullptr;
    Actor *operand = nullptr;

    Scene(int role, const glm::dvec3 &offset)
    {
        solid = add<Asset>(doc);
        base = addMesh(solid, unitCube());
        tool = add<Asset>(doc);
        toolMesh = addMesh(tool, unitCube());
        operand = addActor(solid, tool, role, offset);
    }

    SceneObject3D *addMesh(Asset *asset, const Soup &soup)
    {
        auto *mesh = add<SceneObject3D>(doc);
        mesh->meshVertices().setValue(soup);
        asset->childObjects().addLink(mesh);
        return mesh;
    }

    Actor *addActor(Asset *into, Asset *of, int role, const glm::dvec3 &offset)
    {
        auto *actor = add<Actor>(doc);
        actor->assetDef().setLink(of);
        actor->csgRole().setValue(role);
        actor->location().setValue(offset);
        into->childObjects().addLink(actor);
        return actor;
    }

    QString hash() { return AssetCsg::inputHash(AssetCsg::collect(&doc, solid)); }
};

Soup degenerate(int triangles)
{
    return Soup(std::size_t(triangles) * 3, glm::dvec3(0.0));
}

} // namespace

using Edit = std::function<void(Scene &)>;
Q_DECLARE_METATYPE(Edit)

class TestAssetCsg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void signedVolumes_data();
    void signedVolumes();
    void plainAssetIsNoSolid();
    void unchangedAssetIsNotRewritten();
    void onlyFirstResultChildIsUsed();
    void knownHashes();
    void hashFollowsInputs_data();
    void hashFollowsInputs();
    void triangleBudget_data();
    void triangleBudget();
    void emptyOperands_data();
    void emptyOperands();
    void failureKeepsOldResult_data();
    void failureKeepsOldResult();
    void nestedSolidsEvaluateInsideOut();
    void nestedEditAfterEvaluation_data();
    void nestedEditAfterEvaluation();
    void reconcileRewritesOnlyStaleResults();
    void undoRestoresResult();
    void sourceFace_data();
    void sourceFace();
    void sourceFaceThroughNestedSolid();
};

void TestAssetCsg::signedVolumes_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<double>("volume");
    QTest::newRow("union") << 1 << 1.875;
    QTest::newRow("difference") << 2 << 0.875;
    QTest::newRow("intersection") << 3 << 0.125;
}

void TestAssetCsg::signedVolumes()
{
    QFETCH(int, role);
    QFETCH(double, volume);
    Scene s(role, glm::dvec3(0.5));

    const AssetCsg::EvalReport report = AssetCsg::evaluate(&s.doc, s.solid);
    QVERIFY(report.changed && report.resolved && !report.failed);
    SceneObject3D *result = AssetCsg::resultChild(s.solid);
    QVERIFY(result);
    QCOMPARE(result->meshRole().value(), 1);
    QCOMPARE(result->parentAsset().target(), s.solid);
    QCOMPARE(result->csgInputHash().value(), s.hash());
    QVERIFY(SceneTest::near(MeshTestShapes::signedVolume(result->meshVertices().value()), volume,
                            1e-9));
    // The inputs stay where they are.
    QCOMPARE(s.base->meshVertices().value().size(), std::size_t(36));
}

void TestAssetCsg::plainAssetIsNoSolid()
{
    Scene s(0, glm::dvec3(0.5));
    QVERIFY(!AssetCsg::isCsgAsset(s.solid));
    const auto before = s.solid->childObjects().targets().size();
    const AssetCsg::EvalReport report = AssetCsg::evaluate(&s.doc, s.solid);
    QVERIFY(!report.changed && !report.resolved && !report.failed);
    QCOMPARE(s.solid->childObjects().targets().size(), before);
    QVERIFY(!AssetCsg::resultChild(s.solid));
}

void TestAssetCsg::unchangedAssetIsNotRewritten()
{
    Scene s(2, glm::dvec3(0.5));
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    SceneObject3D *result = AssetCsg::resultChild(s.solid);
    QSignalSpy writes(result, &DocumentObject::objectChanged);

    const AssetCsg::EvalReport again = AssetCsg::evaluate(&s.doc, s.solid);
    QVERIFY(again.resolved && !again.changed && !again.failed);
    QCOMPARE(writes.count(), 0);
}

void TestAssetCsg::onlyFirstResultChildIsUsed()
{
    Scene s(2, glm::dvec3(0.5));
    SceneObject3D *first = s.addMesh(s.solid, degenerate(4));
    first->meshRole().setValue(1);
    SceneObject3D *second = s.addMesh(s.solid, unitCube());
    second->meshRole().setValue(1);

    // Neither result child feeds back into the inputs.
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    QCOMPARE(AssetCsg::resultChild(s.solid), first);
    QVERIFY(
        SceneTest::near(MeshTestShapes::signedVolume(first->meshVertices().value()), 0.875, 1e-9));
    QCOMPARE(second->meshVertices().value(), unitCube());
    QVERIFY(second->csgInputHash().value().isEmpty());

    s.operand->location().setValue(glm::dvec3(0.5, 0.5, 0.75));
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    QVERIFY(
        SceneTest::near(MeshTestShapes::signedVolume(first->meshVertices().value()), 0.9375, 1e-9));
}

void TestAssetCsg::knownHashes()
{
    // One base contribution with an empty key and no placement, one difference operand without
    // parts.
    AssetCsg::Collected synthetic;
    synthetic.own.push_back(AssetCsg::Contribution{MeshKey{}, glm::dmat4(1.0), nullptr});
    synthetic.operands.push_back(AssetCsg::Operand{2, {}});
    QCOMPARE(AssetCsg::inputHash(synthetic), QStringLiteral("ef0198e83a72bc10"));

    // No own content and a union with an asset that holds no mesh.
    Document doc;
    auto *solid = add<Asset>(doc);
    auto *empty = add<Asset>(doc);
    auto *actor = add<Actor>(doc);
    actor->assetDef().setLink(empty);
    actor->csgRole().setValue(1);
    solid->childObjects().addLink(actor);
    QCOMPARE(AssetCsg::inputHash(AssetCsg::collect(&doc, solid)),
             QStringLiteral("159c0d33ac237a06"));
    const AssetCsg::EvalReport report = AssetCsg::evaluate(&doc, solid);
    QVERIFY(report.changed);
    QVERIFY(AssetCsg::resultChild(solid)->meshVertices().value().empty());
}

void TestAssetCsg::hashFollowsInputs_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("changes");

    QTest::newRow("base moved") << Edit([](Scene &s) {
        s.base->location().setValue(glm::dvec3(1, 0, 0));
    }) << true;
    QTest::newRow("base pivot") << Edit([](Scene &s) {
        s.base->pivotOffset().setValue(glm::dvec3(0, 0, 1));
    }) << true;
    QTest::newRow("operand vertices") << Edit([](Scene &s) {
        s.toolMesh->meshVertices().setValue(MeshTestShapes::box(glm::dvec3(0), glm::dvec3(2)));
    }) << true;
    QTest::newRow("operand role") << Edit([](Scene &s) { s.operand->csgRole().setValue(3); })
                                  << true;
    QTest::newRow("operand moved")
        << Edit([](Scene &s) { s.operand->rotation().setValue(glm::dvec3(0, 0, 0.1)); }) << true;
    QTest::newRow("operand content transform") << Edit([](Scene &s) {
        s.tool->contentTransform().setValue(
            Asset::contentTransformToText(glm::translate(glm::dmat4(1.0), glm::dvec3(0, 0, 1))));
    }) << true;
    QTest::newRow("shared model named")
        << Edit([](Scene &s) { s.base->meshAssetId().setValue(QStringLiteral("model-a")); })
        << true;
    QTest::newRow("base grouped in place") << Edit([](Scene &s) {
        auto *group = add<SceneGroup>(s.doc);
        s.solid->childObjects().removeLink(s.base);
        group->children().addLink(s.base);
        s.solid->childObjects().addLink(group);
    }) << false;
    QTest::newRow("label") << Edit([](Scene &s) { s.base->label().setValue("renamed"); }) << false;
    QTest::newRow("edges") << Edit([](Scene &s) {
        s.base->meshEdges().setValue({glm::dvec3(0), glm::dvec3(1)});
    }) << false;
    QTest::newRow("same vertices again") << Edit([](Scene &s) {
        s.base->meshVertices().setValue({});
        s.base->meshVertices().setValue(unitCube());
    }) << false;
}

void TestAssetCsg::hashFollowsInputs()
{
    QFETCH(Edit, edit);
    QFETCH(bool, changes);
    Scene s(2, glm::dvec3(0.5));
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    const QString before = s.hash();

    edit(s);
    QCOMPARE(s.hash() != before, changes);
    QCOMPARE(AssetCsg::evaluate(&s.doc, s.solid).changed, changes);
}

void TestAssetCsg::triangleBudget_data()
{
    QTest::addColumn<int>("baseTriangles");
    QTest::addColumn<int>("opTriangles");
    QTest::addColumn<int>("surplusPoints");
    QTest::addColumn<bool>("refused");
    QTest::newRow("one over") << 30000 << 20001 << 0 << true;
    QTest::newRow("exactly at") << 30000 << 20000 << 0 << false;
    QTest::newRow("surplus points dropped") << 30000 << 20000 << 2 << false;
}

void TestAssetCsg::triangleBudget()
{
    QFETCH(int, baseTriangles);
    QFETCH(int, opTriangles);
    QFETCH(int, surplusPoints);
    QFETCH(bool, refused);
    AssetCsg::Inputs inputs;
    inputs.base = degenerate(baseTriangles);
    Soup op = degenerate(opTriangles);
    op.resize(op.size() + std::size_t(surplusPoints));
    inputs.ops.push_back({2, op});

    const AssetCsg::ComputeOutcome outcome = AssetCsg::compute(inputs);
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message == QStringLiteral("CSG input exceeds the 50000-triangle budget"),
             refused);
}

void TestAssetCsg::emptyOperands_data()
{
    QTest::addColumn<bool>("emptyBase");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("expectedPoints");
    QTest::newRow("empty base, union copies") << true << 1 << 36;
    QTest::newRow("empty base, difference") << true << 2 << 0;
    QTest::newRow("empty base, intersection") << true << 3 << 0;
    QTest::newRow("empty operand, union") << false << 1 << 36;
    QTest::newRow("empty operand, difference") << false << 2 << 36;
    QTest::newRow("empty operand, intersection empties") << false << 3 << 0;
}

void TestAssetCsg::emptyOperands()
{
    QFETCH(bool, emptyBase);
    QFETCH(int, role);
    QFETCH(int, expectedPoints);
    AssetCsg::Inputs inputs;
    inputs.base = emptyBase ? Soup{} : unitCube();
    inputs.ops.push_back({role, emptyBase ? unitCube() : Soup{}});

    const AssetCsg::ComputeOutcome outcome = AssetCsg::compute(inputs);
    QVERIFY(outcome.ok && !outcome.failed);
    QCOMPARE(int(outcome.mesh.size()), expectedPoints);
}

void TestAssetCsg::failureKeepsOldResult_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("over budget") << Edit([](Scene &s) {
        s.toolMesh->meshVertices().setValue(degenerate(50000));
    }) << QStringLiteral("CSG input exceeds the 50000-triangle budget");
    QTest::newRow("empty result") << Edit([](Scene &s) {
        s.operand->csgRole().setValue(3);
        s.operand->location().setValue(glm::dvec3(5, 0, 0));
    }) << QStringLiteral("MeshBoolean: result is empty");
}

void TestAssetCsg::failureKeepsOldResult()
{
    QFETCH(Edit, edit);
    QFETCH(QString, message);
    Scene s(2, glm::dvec3(0.5));
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    SceneObject3D *result = AssetCsg::resultChild(s.solid);
    const Soup mesh = result->meshVertices().value();
    const QString hash = result->csgInputHash().value();

    edit(s);
    const AssetCsg::EvalReport report = AssetCsg::evaluate(&s.doc, s.solid);
    QVERIFY(report.failed && !report.changed && !report.resolved);
    QCOMPARE(report.message, message);
    QCOMPARE(AssetCsg::resultChild(s.solid), result);
    QCOMPARE(result->meshVertices().value(), mesh);
    QCOMPARE(result->csgInputHash().value(), hash);
}

void TestAssetCsg::nestedSolidsEvaluateInsideOut()
{
    // inner = cube minus offset cube; outer = inner's solid united with nothing of its own.
    Scene s(2, glm::dvec3(0.5));
    auto *outer = add<Asset>(s.doc);
    s.addActor(outer, s.solid, 1, glm::dvec3(10, 0, 0));

    const AssetCsg::EvalReport first = AssetCsg::evaluate(&s.doc, outer);
    QVERIFY(first.changed);
    QVERIFY(AssetCsg::resultChild(s.solid));
    QVERIFY(SceneTest::near(
        MeshTestShapes::signedVolume(AssetCsg::resultChild(outer)->meshVertices().value()), 0.875,
        1e-9));

    // A change inside the inner solid, evaluated there first as the push/pull tool does.
    s.operand->location().setValue(glm::dvec3(0.5, 0.5, 0.75));
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    QCOMPARE(AssetCsg::reevaluateAncestors(&s.doc, s.solid), 1);
    QVERIFY(SceneTest::near(
        MeshTestShapes::signedVolume(AssetCsg::resultChild(outer)->meshVertices().value()),
        1.0 - 0.125 / 2, 1e-9));
    QCOMPARE(AssetCsg::reevaluateAncestors(&s.doc, s.solid), 0);
    QCOMPARE(AssetCsg::reevaluateAncestors(&s.doc, nullptr), 0);
}

void TestAssetCsg::nestedEditAfterEvaluation_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("signals on") << 0;
    QTest::newRow("silent document") << 1;
    QTest::newRow("bulk add open") << 2;
}

void TestAssetCsg::nestedEditAfterEvaluation()
{
    // outer unites the inner solid, which cuts the tool asset's cube: outer -> inner -> tool.
    QFETCH(int, mode);
    Scene s(2, glm::dvec3(0.5));
    auto *outer = add<Asset>(s.doc);
    s.addActor(outer, s.solid, 1, glm::dvec3(10, 0, 0));
    QVERIFY(AssetCsg::evaluate(&s.doc, outer).changed);
    const QString outerHash = AssetCsg::inputHash(AssetCsg::collect(&s.doc, outer));
    const QString innerHash = s.hash();

    // Two levels down, with the document's change signals held back in the later modes: the
    // flattened content cached by the first evaluation no longer describes the tool.
    if (mode == 1) {
        s.doc.setSilent(true);
    } else if (mode == 2) {
        s.doc.beginBulkAdd();
    }
    s.toolMesh->location().setValue(glm::dvec3(0, 0, 0.25));
    const AssetCsg::EvalReport report = AssetCsg::evaluate(&s.doc, outer);
    const QString innerAfter = AssetCsg::resultChild(s.solid)->csgInputHash().value();
    const QString outerAfter = AssetCsg::resultChild(outer)->csgInputHash().value();
    if (mode == 1) {
        s.doc.setSilent(false);
    } else if (mode == 2) {
        s.doc.endBulkAdd();
    }

    QVERIFY(report.changed && report.resolved);
    QVERIFY(innerAfter != innerHash);
    QVERIFY(outerAfter != outerHash);
    QCOMPARE(innerAfter, s.hash());
    QCOMPARE(outerAfter, AssetCsg::inputHash(AssetCsg::collect(&s.doc, outer)));
    // The cube now overlaps the base by 0.5 x 0.5 x 0.25.
    for (Asset *asset : {s.solid, outer}) {
        QVERIFY(SceneTest::near(
            MeshTestShapes::signedVolume(AssetCsg::resultChild(asset)->meshVertices().value()),
            1.0 - 0.0625, 1e-9));
    }
}

void TestAssetCsg::reconcileRewritesOnlyStaleResults()
{
    Scene s(1, glm::dvec3(0.5));
    QVERIFY(!AssetCsg::reconcileAfterLoad(nullptr));
    QVERIFY(AssetCsg::reconcileAfterLoad(&s.doc));
    QVERIFY(!AssetCsg::reconcileAfterLoad(&s.doc));

    // A result written by another hash version.
    AssetCsg::resultChild(s.solid)->csgInputHash().setValue(QStringLiteral("1"));
    QVERIFY(AssetCsg::reconcileAfterLoad(&s.doc));
    QCOMPARE(AssetCsg::resultChild(s.solid)->csgInputHash().value(), s.hash());
}

void TestAssetCsg::undoRestoresResult()
{
    Scene s(2, glm::dvec3(0.5));
    s.doc.openTransaction(QStringLiteral("Boolean"));
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    s.doc.commitTransaction();
    const UniqueId resultId = AssetCsg::resultChild(s.solid)->id();
    const Soup cut = AssetCsg::resultChild(s.solid)->meshVertices().value();
    const QString cutHash = s.hash();

    s.doc.openTransaction(QStringLiteral("Move"));
    s.operand->csgRole().setValue(1);
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).changed);
    s.doc.commitTransaction();

    s.doc.undo();
    SceneObject3D *result = AssetCsg::resultChild(s.solid);
    QVERIFY(result);
    QCOMPARE(result->meshVertices().value(), cut);
    QCOMPARE(result->csgInputHash().value(), cutHash);
    QVERIFY(AssetCsg::evaluate(&s.doc, s.solid).resolved);

    s.doc.undo();
    QVERIFY(!AssetCsg::resultChild(s.solid));
    QVERIFY(!s.doc.findObject(resultId));
}

void TestAssetCsg::sourceFace_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<glm::dvec3>("offset");
    QTest::addColumn<glm::dvec3>("point");
    QTest::addColumn<glm::dvec3>("normal");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("fromOperand");
    QTest::addColumn<int>("triangle");
    QTest::addColumn<bool>("reversed");

    const glm::dvec3 half(0.5);
    const glm::dvec3 px(1, 0, 0);
    QTest::newRow("base face") << 2 << half << glm::dvec3(1, 0.3, 0.1) << px << true << false << 10
                               << false;
    QTest::newRow("normal of any length")
        << 2 << half << glm::dvec3(1, 0.3, 0.1) << 7.0 * px << true << false << 10 << false;
    QTest::newRow("cut face of a difference")
        << 2 << half << glm::dvec3(0.5, 0.9, 0.7) << px << true << true << 9 << true;
    QTest::newRow("within plane tolerance")
        << 2 << half << glm::dvec3(1 + 0.9e-4, 0.3, 0.1) << px << true << false << 10 << false;
    QTest::newRow("beyond plane tolerance")
        << 2 << half << glm::dvec3(1 + 1.1e-4, 0.3, 0.1) << px << false << false << 0 << false;
    QTest::newRow("normal tilted too far")
        << 2 << half << glm::dvec3(1, 0.3, 0.1) << glm::dvec3(1, 0.035, 0) << false << false << 0
        << false;
    QTest::newRow("normal tilted within") << 2 << half << glm::dvec3(1, 0.3, 0.1)
                                          << glm::dvec3(1, 0.03, 0) << true << false << 10 << false;
    QTest::newRow("outside every triangle")
        << 2 << half << glm::dvec3(1, 1.01, 0.5) << px << false << false << 0 << false;
    QTest::newRow("zero normal") << 2 << half << glm::dvec3(1, 0.3, 0.1) << glm::dvec3(0) << false
                                 << false << 0 << false;
    // The operand's floor lies in the base's floor plane: the face that points the way the
    // picked face does wins; with both facing the same, the first (the base) wins.
    QTest::newRow("coplanar, base aligned")
        << 2 << glm::dvec3(0.5, 0.5, 0) << glm::dvec3(0.7, 0.6, 0) << glm::dvec3(0, 0, -1) << true
        << false << 1 << false;
    QTest::newRow("coplanar, operand aligned")
        << 2 << glm::dvec3(0.5, 0.5, 0) << glm::dvec3(0.7, 0.6, 0) << glm::dvec3(0, 0, 1) << true
        << true << 1 << true;
    QTest::newRow("coplanar union, first wins")
        << 1 << glm::dvec3(0.5, 0.5, 0) << glm::dvec3(0.7, 0.6, 0) << glm::dvec3(0, 0, -1) << true
        << false << 1 << false;
}

void TestAssetCsg::sourceFace()
{
    QFETCH(int, role);
    QFETCH(glm::dvec3, offset);
    QFETCH(glm::dvec3, point);
    QFETCH(glm::dvec3, normal);
    QFETCH(bool, found);
    QFETCH(bool, fromOperand);
    QFETCH(int, triangle);
    QFETCH(bool, reversed);
    Scene s(role, offset);

    AssetCsg::SourceFace out;
    out.triangle = -7;
    QCOMPARE(AssetCsg::resolveSourceFace(&s.doc, s.solid, point, normal, out), found);
    if (!found) {
        QCOMPARE(out.triangle, -7);
        return;
    }
    QCOMPARE(out.object, fromOperand ? s.toolMesh : s.base);
    QCOMPARE(out.triangle, triangle);
    QCOMPARE(out.reversed, reversed);
    const glm::dmat4 expected =
        fromOperand ? glm::translate(glm::dmat4(1.0), offset) : glm::dmat4(1.0);
    QVERIFY(SceneTest::near(out.transform, expected));
}

void TestAssetCsg::sourceFaceThroughNestedSolid()
{
    Scene s(2, glm::dvec3(0.5));
    auto *outer = add<Asset>(s.doc);
    s.addActor(outer, s.solid, 1, glm::dvec3(10, 0, 0));
    // Not evaluated yet: no result child, so nothing to follow.
    AssetCsg::SourceFace out;
    QVERIFY(!AssetCsg::resolveSourceFace(&s.doc, outer, glm::dvec3(10.5, 0.9, 0.7),
                                         glm::dvec3(1, 0, 0), out));
    QVERIFY(AssetCsg::evaluate(&s.doc, outer).changed);

    // The cut face inside the inner solid, seen from the outer one.
    QVERIFY(AssetCsg::resolveSourceFace(&s.doc, outer, glm::dvec3(10.5, 0.9, 0.7),
                                        glm::dvec3(1, 0, 0), out));
    QCOMPARE(out.object, s.toolMesh);
    QCOMPARE(out.triangle, 9);
    QVERIFY(out.reversed);
    QVERIFY(SceneTest::near(out.transform,
                            glm::translate(glm::dmat4(1.0), glm::dvec3(10.5, 0.5, 0.5))));

    // A base face of the inner solid.
    QVERIFY(AssetCsg::resolveSourceFace(&s.doc, outer, glm::dvec3(11, 0.3, 0.1),
                                        glm::dvec3(1, 0, 0), out));
    QCOMPARE(out.object, s.base);
    QVERIFY(!out.reversed);
    QVERIFY(SceneTest::near(out.transform, glm::translate(glm::dmat4(1.0), glm::dvec3(10, 0, 0))));
}

QTEST_GUILESS_MAIN(TestAssetCsg)
#include "tst_AssetCsg.moc"
