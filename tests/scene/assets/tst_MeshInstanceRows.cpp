// Protects the instancing helpers: every mesh occurrence lands in the one group that can
// redraw it from a shared mesh, largest groups are instanced first within the budget, which
// matrices count as uniform similarities, and how edge inks share a bounded set of sub-keys.
#include "scene/assets/MeshInstanceRows.h"

#include "core/Document.h"
#include "scene/assets/AssetGraph.h"
#include "scene/data/Asset.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QtTest>

#include <glm/gtc/matrix_transform.hpp>

#include <limits>

using namespace Tavrin;
Q_DECLARE_METATYPE(glm::dmat4)
Q_DECLARE_METATYPE(glm::dvec3)

namespace {

using Points = std::vector<glm::dvec3>;

template <class T> T *add(Document &document)
{
    return static_cast<T *>(document.addObject(std::make_unique<T>()));
}

SceneObject3D *addMesh(Document &document, const Points &points)
{
    auto *mesh = add<SceneObject3D>(document);
    mesh->meshVertices().setValue(points);
    return mesh;
}

// A distinct small mesh per seed, so each seed gives its own mesh key.
Points tri(double seed)
{
    return {{seed, 0, 0}, {seed + 1, 0, 0}, {seed, 1, 0}};
}

bool near(const glm::dmat4 &a, const glm::dmat4 &b)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(a[c][r] - b[c][r]) > 1e-9) {
                return false;
            }
        }
    }
    return true;
}

glm::dmat4 moved(double x, double y = 0, double z = 0)
{
    return glm::translate(glm::dmat4(1.0), glm::dvec3(x, y, z));
}

ContentMeshPlacement placed(const SceneObject3D *object)
{
    return {object, object->localTransform().toMatrix(), 1.0};
}

} // namespace

class tst_MeshInstanceRows : public QObject
{
    Q_OBJECT

private slots:
    void noPlacements();
    void actorRowsShareFlattenedMeshes();
    void placementKeepsTheMeshesItWasGiven();
    void groupsSeparateByKeyScaleAndSide();
    void contentRows_data();
    void contentRows();
    void instancingBudget_data();
    void instancingBudget();
    void similarity_data();
    void similarity();
    void edgeSubKeys();
};

void tst_MeshInstanceRows::noPlacements()
{
    Document document;
    const MeshInstanceTables tables =
        buildMeshInstanceRows(*AssetGraph::sharedFor(&document), {}, {}, 2, 256);
    QVERIFY(tables.groups.isEmpty());
    QVERIFY(tables.looseContent.isEmpty());
    QCOMPARE(tables.instancedGroupCount, 0);
    QCOMPARE(tables.instancedRowCount, 0);
    QCOMPARE(tables.instancedContentRowCount, 0);
}

void tst_MeshInstanceRows::actorRowsShareFlattenedMeshes()
{
    // outer: its own mesh, and an actor of inner holding a pivoted mesh of another shape.
    Document document;
    auto *inner = add<Asset>(document);
    SceneObject3D *innerMesh = addMesh(document, tri(5));
    innerMesh->location().setValue({0, 0, 3});
    innerMesh->pivotOffset().setValue({1, 0, 0});
    inner->childObjects().addLink(innerMesh);
    auto *outer = add<Asset>(document);
    SceneObject3D *ownMesh = addMesh(document, tri(0));
    outer->childObjects().addLink(ownMesh);
    auto *nested = add<Actor>(document);
    nested->assetDef().setLink(inner);
    nested->location().setValue({0, 20, 0});
    outer->childObjects().addLink(nested);

    QList<ActorMeshPlacement> actors;
    for (int i = 0; i < 3; ++i) {
        auto *actor = add<Actor>(document);
        actor->assetDef().setLink(outer);
        actors.append({actor, moved(100.0 * i), 0.5});
    }
    actors.append({nullptr, glm::dmat4(1.0), 1.0});
    actors.append({add<Actor>(document), glm::dmat4(1.0), 1.0}); // no asset: skipped

    const MeshInstanceTables tables =
        buildMeshInstanceRows(*AssetGraph::sharedFor(&document), actors, {}, 2, 256);
    QCOMPARE(tables.groups.size(), 2);
    QCOMPARE(tables.instancedGroupCount, 2);
    QCOMPARE(tables.instancedRowCount, 6);
    QCOMPARE(tables.instancedContentRowCount, 0);
    // Equal sizes keep the order the groups were opened in.
    const MeshInstanceGroup &own = tables.groups[0];
    const MeshInstanceGroup &reached = tables.groups[1];
    QCOMPARE(own.object, ownMesh);
    QCOMPARE(own.key, AssetGraph::meshKeyFor(ownMesh));
    QCOMPARE(reached.object, innerMesh);
    for (const MeshInstanceGroup *group : {&own, &reached}) {
        QVERIFY(group->instanced && !group->isContent);
        QCOMPARE(group->scale, glm::dvec3(1.0));
        QCOMPARE(group->rows.size(), 3);
    }
    for (int i = 0; i < 3; ++i) {
        const MeshInstanceRow &row = reached.rows[i];
        QCOMPARE(row.ownerId, actors[i].actor->id());
        QCOMPARE(row.opacity, 0.5);
        QVERIFY(!row.isContent);
        QVERIFY(row.actorChain);
        QCOMPARE(*row.actorChain, std::vector<const Actor *>{nested});
        QVERIFY(!own.rows[i].actorChain);
        // Placement, nested actor, mesh location, minus pivot.
        QVERIFY(near(row.world, moved(100.0 * i - 1, 20, 3)));
        QCOMPARE(row.instance, row.world);
    }
}

void tst_MeshInstanceRows::placementKeepsTheMeshesItWasGiven()
{
    // A chain of 300 assets, each holding an actor of the next; only the last holds a mesh.
    // Asked first, the top of the chain is cut at the depth limit and shows nothing; asking for
    // the middle then builds the lower half completely, so a second request for the top would
    // show the mesh. Each placement's rows must come from the one request made for it.
    Document document;
    QList<Asset *> chain;
    for (int i = 0; i < 300; ++i) {
        chain.append(add<Asset>(document));
    }
    SceneObject3D *mesh = addMesh(document, tri(0));
    chain.last()->childObjects().addLink(mesh);
    for (int i = 0; i + 1 < chain.size(); ++i) {
        auto *link = add<Actor>(document);
        link->assetDef().setLink(chain[i + 1]);
        chain[i]->childObjects().addLink(link);
    }
    auto *top = add<Actor>(document);
    top->assetDef().setLink(chain.first());
    auto *middle = add<Actor>(document);
    middle->assetDef().setLink(chain[100]);

    AssetGraph graph(&document);
    const MeshInstanceTables tables = buildMeshInstanceRows(
        graph, {{top, glm::dmat4(1.0), 1.0}, {middle, moved(7), 1.0}}, {}, 2, 256);
    QCOMPARE(tables.groups.size(), 1);
    QCOMPARE(tables.groups[0].rows.size(), 1);
    const MeshInstanceRow &row = tables.groups[0].rows[0];
    QCOMPARE(row.ownerId, middle->id());
    QCOMPARE(row.object, mesh);
    QCOMPARE(row.world[3][0], 7.0);
}

void tst_MeshInstanceRows::groupsSeparateByKeyScaleAndSide()
{
    Document document;
    auto *asset = add<Asset>(document);
    asset->childObjects().addLink(addMesh(document, tri(0)));
    auto *actor = add<Actor>(document);
    actor->assetDef().setLink(asset);
    // Same mesh as the asset's: equal key, but content and actor rows never share.
    SceneObject3D *plain1 = addMesh(document, tri(0));
    SceneObject3D *plain2 = addMesh(document, tri(0));
    plain2->location().setValue({50, 0, 0});
    SceneObject3D *stretched = addMesh(document, tri(0));
    stretched->scale().setValue({1, 1, 2});

    const MeshInstanceTables tables =
        buildMeshInstanceRows(*AssetGraph::sharedFor(&document), {{actor, glm::dmat4(1.0), 1.0}},
                              {placed(plain1), placed(stretched), placed(plain2)}, 2, 256);
    QVERIFY(tables.looseContent.isEmpty());
    QCOMPARE(tables.groups.size(), 3);
    const MeshInstanceGroup &plain = tables.groups[0];
    QVERIFY(plain.isContent);
    QCOMPARE(plain.object, plain1);
    QCOMPARE(plain.rows.size(), 2);
    QCOMPARE(plain.rows[1].ownerId, plain2->id());
    QVERIFY(!plain.rows[1].actorChain);
    QCOMPARE(tables.groups[1].rows.size(), 1);
    QVERIFY(!tables.groups[1].isContent);
    QCOMPARE(tables.groups[2].scale, glm::dvec3(1, 1, 2));
    QCOMPARE(tables.groups[2].object, stretched);
    for (const MeshInstanceGroup &group : tables.groups) {
        QCOMPARE(group.key, AssetGraph::meshKeyFor(plain1));
    }
    QCOMPARE(tables.instancedGroupCount, 1);
    QCOMPARE(tables.instancedContentRowCount, 2);
}

void tst_MeshInstanceRows::contentRows_data()
{
    QTest::addColumn<glm::dvec3>("scale");
    QTest::addColumn<glm::dvec3>("rotation");
    QTest::addColumn<glm::dmat4>("parent"); // applied on top of the object's own transform
    QTest::addColumn<QString>("meshAssetId");
    QTest::addColumn<bool>("zeroHash");
    QTest::addColumn<bool>("grouped");

    const glm::dvec3 one(1.0);
    const glm::dvec3 none(0.0);
    const glm::dvec3 turned(0.3, -0.2, 1.1);
    const glm::dmat4 id(1.0);
    glm::dmat4 shear(1.0);
    shear[1][0] = 0.4;
    QTest::newRow("uniform 2, turned")
        << glm::dvec3(2) << turned << id << QString() << false << true;
    QTest::newRow("stretched, turned")
        << glm::dvec3(1, 1, 2) << turned << id << QString() << false << true;
    QTest::newRow("mirrored") << glm::dvec3(-1, 1, 1) << none << id << QString() << false << true;
    QTest::newRow("parent scales uniformly")
        << one << turned << glm::scale(id, glm::dvec3(3)) << QString() << false << true;
    QTest::newRow("sheared placement") << one << none << shear << QString() << false << false;
    QTest::newRow("parent stretches turned object")
        << one << turned << glm::scale(id, glm::dvec3(1, 1, 2)) << QString() << false << false;
    QTest::newRow("zero scale component")
        << glm::dvec3(1, 0, 1) << none << id << QString() << false << false;
    QTest::newRow("tiny scale component")
        << glm::dvec3(1, 1e-13, 1) << none << id << QString() << false << false;
    QTest::newRow("no mesh identity") << one << none << id << QString() << true << false;
    QTest::newRow("shared model, zero hash")
        << glm::dvec3(2) << turned << id << QStringLiteral("model-7") << true << true;
}

void tst_MeshInstanceRows::contentRows()
{
    QFETCH(glm::dvec3, scale);
    QFETCH(glm::dvec3, rotation);
    QFETCH(glm::dmat4, parent);
    QFETCH(QString, meshAssetId);
    QFETCH(bool, zeroHash);
    QFETCH(bool, grouped);

    Document document;
    const Points points{{1, 2, 3}, {-4, 0.5, 2}, {0, 0, -7}};
    SceneObject3D *mesh = addMesh(document, points);
    mesh->location().setValue({10, 20, 30});
    mesh->rotation().setValue(rotation);
    mesh->scale().setValue(scale);
    mesh->pivotOffset().setValue({0.5, -1, 2});
    mesh->meshAssetId().setValue(meshAssetId);
    if (zeroHash) {
        mesh->setContentHash(0);
    }
    const glm::dmat4 placement = parent * mesh->localTransform().toMatrix();

    const MeshInstanceTables tables =
        buildMeshInstanceRows(*AssetGraph::sharedFor(&document), {},
                              {{mesh, placement, 0.25}, {nullptr, {}, 1.0}}, 2, 256);
    if (!grouped) {
        QVERIFY(tables.groups.isEmpty());
        QCOMPARE(tables.looseContent, QList<const SceneObject3D *>{mesh});
        return;
    }
    QVERIFY(tables.looseContent.isEmpty());
    QCOMPARE(tables.groups.size(), 1);
    const MeshInstanceGroup &group = tables.groups[0];
    QCOMPARE(group.scale, scale);
    QCOMPARE(group.rows.size(), 1);
    QVERIFY(!group.instanced); // one row
    const MeshInstanceRow &row = group.rows[0];
    QVERIFY(row.isContent);
    QCOMPARE(row.opacity, 0.25);
    QCOMPARE(row.ownerId, mesh->id());
    QVERIFY(near(row.world, placement * glm::translate(glm::dmat4(1.0), -glm::dvec3(0.5, -1, 2))));
    double uniform = 0.0;
    double handedness = 0.0;
    QVERIFY(isUniformSimilarity(row.instance, uniform, handedness));
    QVERIFY(std::abs(uniform - glm::length(glm::dvec3(parent[0]))) < 1e-9);
    // The group's shared mesh (vertices scaled by the group's scale) drawn by the instance
    // matrix lands where the object's own vertices do.
    for (const glm::dvec3 &v : points) {
        const glm::dvec4 shared = row.instance * glm::dvec4(group.scale * v, 1.0);
        const glm::dvec4 direct = row.world * glm::dvec4(v, 1.0);
        QVERIFY2(glm::length(glm::dvec3(shared - direct)) < 1e-9,
                 qPrintable(QStringLiteral("vertex %1 %2 %3").arg(v.x).arg(v.y).arg(v.z)));
    }
}

void tst_MeshInstanceRows::instancingBudget_data()
{
    QTest::addColumn<int>("minimumRows");
    QTest::addColumn<int>("maximumGroups");
    QTest::addColumn<QList<bool>>("instanced"); // per group, largest first (5, 3, 1 rows)
    QTest::addColumn<int>("rows");

    QTest::newRow("minimum 2") << 2 << 256 << QList<bool>{true, true, false} << 8;
    QTest::newRow("minimum 0 acts as 2") << 0 << 256 << QList<bool>{true, true, false} << 8;
    QTest::newRow("minimum 1 acts as 2") << 1 << 256 << QList<bool>{true, true, false} << 8;
    QTest::newRow("minimum 4") << 4 << 256 << QList<bool>{true, false, false} << 5;
    QTest::newRow("minimum above all") << 6 << 256 << QList<bool>{false, false, false} << 0;
    QTest::newRow("one group allowed") << 2 << 1 << QList<bool>{true, false, false} << 5;
    QTest::newRow("no groups allowed") << 2 << 0 << QList<bool>{false, false, false} << 0;
    QTest::newRow("negative budget") << 2 << -3 << QList<bool>{false, false, false} << 0;
}

void tst_MeshInstanceRows::instancingBudget()
{
    QFETCH(int, minimumRows);
    QFETCH(int, maximumGroups);
    QFETCH(QList<bool>, instanced);
    QFETCH(int, rows);

    Document document;
    QList<ContentMeshPlacement> content;
    const int sizes[] = {5, 1, 3};
    for (int shape = 0; shape < 3; ++shape) {
        for (int i = 0; i < sizes[shape]; ++i) {
            SceneObject3D *mesh = addMesh(document, tri(shape));
            mesh->location().setValue({0, 10.0 * i, 0});
            content.append(placed(mesh));
        }
    }
    const MeshInstanceTables tables = buildMeshInstanceRows(*AssetGraph::sharedFor(&document), {},
                                                            content, minimumRows, maximumGroups);
    QCOMPARE(tables.groups.size(), 3);
    QList<qsizetype> sorted;
    QList<bool> marked;
    int groups = 0;
    for (const MeshInstanceGroup &group : tables.groups) {
        sorted.append(group.rows.size());
        marked.append(group.instanced);
        groups += group.instanced ? 1 : 0;
    }
    QCOMPARE(sorted, (QList<qsizetype>{5, 3, 1}));
    QCOMPARE(marked, instanced);
    QCOMPARE(tables.instancedGroupCount, groups);
    QCOMPARE(tables.instancedRowCount, rows);
    QCOMPARE(tables.instancedContentRowCount, rows);
}

void tst_MeshInstanceRows::similarity_data()
{
    QTest::addColumn<glm::dmat4>("matrix");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("handedness");
    const glm::dmat4 id(1.0);
    QTest::newRow("uniform 2") << glm::scale(id, glm::dvec3(2)) << true << 2.0 << 1.0;
    QTest::newRow("mirror") << glm::scale(id, glm::dvec3(-1, 1, 1)) << true << 1.0 << -1.0;
    QTest::newRow("nearly uniform")
        << glm::scale(id, glm::dvec3(1, 1, 1.00001)) << false << 0.0 << 0.0;
    QTest::newRow("zero column") << glm::scale(id, glm::dvec3(1, 0, 1)) << false << 0.0 << 0.0;
    QTest::newRow("turned, moved, scaled")
        << glm::scale(glm::rotate(glm::translate(id, glm::dvec3(5, 6, 7)), 0.7,
                                  glm::normalize(glm::dvec3(1, 2, 3))),
                      glm::dvec3(3))
        << true << 3.0 << 1.0;
    glm::dmat4 shear(1.0);
    shear[1][0] = 0.5;
    QTest::newRow("shear") << shear << false << 0.0 << 0.0;
    glm::dmat4 notANumber(1.0);
    notANumber[0][0] = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("NaN entry") << notANumber << false << 0.0 << 0.0;
    QTest::newRow("infinite scale")
        << glm::scale(id, glm::dvec3(std::numeric_limits<double>::infinity())) << false << 0.0
        << 0.0;
}

void tst_MeshInstanceRows::similarity()
{
    QFETCH(glm::dmat4, matrix);
    QFETCH(bool, accepted);
    double gotScale = -7.0;
    double gotHandedness = -7.0;
    QCOMPARE(isUniformSimilarity(matrix, gotScale, gotHandedness), accepted);
    if (accepted) {
        QFETCH(double, scale);
        QFETCH(double, handedness);
        QVERIFY2(qAbs(gotScale - scale) < 1e-9, qPrintable(QString::number(gotScale)));
        QCOMPARE(gotHandedness, handedness);
    } else {
        QCOMPARE(gotScale, -7.0); // left alone on refusal
        QCOMPARE(gotHandedness, -7.0);
    }
}

void tst_MeshInstanceRows::edgeSubKeys()
{
    const auto ink = [](quint32 rgba, bool instanceable = true, double width = 1.0) {
        return MeshEdgeInk{rgba, 1.0, width, instanceable};
    };
    const quint32 red = 0xff0000ff;
    const quint32 blue = 0x0000ffff;
    const quint32 green = 0x00ff00ff;
    QCOMPARE(assignEdgeSubKeys({ink(red), ink(blue), ink(red), ink(green)}, 2),
             QList<int>({0, 1, 0, -1}));
    QCOMPARE(assignEdgeSubKeys({ink(red, false), ink(red)}, 2), QList<int>({-1, 0}));
    QCOMPARE(assignEdgeSubKeys({ink(red), ink(red, true, 2.0)}, 4), QList<int>({0, 1}));
    QCOMPARE(assignEdgeSubKeys({ink(red), ink(blue)}, 0), QList<int>({-1, -1}));
    QVERIFY(assignEdgeSubKeys({}, 3).isEmpty());
}

QTEST_GUILESS_MAIN(tst_MeshInstanceRows)
#include "tst_MeshInstanceRows.moc"
