// Protects the flattened asset cache: mesh keys and their hash, the matrices and bounds of nested
// content, truss members and their cached braces, dropping exactly the entries a change reaches,
// and surviving damaged self-nesting.
#include "scene/assets/AssetGraph.h"

#include "core/AttributeDefinition.h"
#include "core/AttributeFloat.h"
#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/RigMemberObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QtTest>

#include <glm/gtc/matrix_transform.hpp>

using namespace Tavrin;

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

Actor *addActor(Document &document, Asset *asset)
{
    auto *actor = add<Actor>(document);
    actor->assetDef().setLink(asset);
    return actor;
}

const Points triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// A member whose plan equipment is a truss, or a pipe (an untyped schema with a bare diameter).
RigMemberObject *addMember(Document &document, bool pipe = false)
{
    auto *plan = add<EquipmentObject>(document);
    AttributeDefinition leaf;
    leaf.key = pipe ? QStringLiteral("diameter") : QStringLiteral("chordDiameter");
    leaf.type = AttributeType::Float;
    plan->addDynamicAttribute(leaf);
    auto *member = add<RigMemberObject>(document);
    member->children().addLink(plan);
    plan->parentGroup().setLink(member);
    member->object2D().setLink(plan);
    return member;
}

bool nearlyEqual(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return glm::all(glm::lessThan(glm::abs(a - b), glm::dvec3(1e-9)));
}

} // namespace

Q_DECLARE_METATYPE(Points)

class tst_AssetGraph : public QObject
{
    Q_OBJECT

private slots:
    void vertexHash_data();
    void vertexHash();
    void meshKeys();
    void nestedMatrices();
    void repeatedRequestIsCached();
    void invalidationReachesUsers();
    void sharedParticipantDropsBothInOneWave();
    void removingAnAsset();
    void bulkAddEmptiesGraph();
    void selfNestingIsCut();
    void mutualNestingIsCut();
    void groupInsideItself();
    void depthLimit();
    void boundsForms_data();
    void boundsForms();
    void solidOperationShowsResultOnly();
    void sharedFor();
    void flatTrussesThroughActors();
    void flatTrussesSkipPipesAndSolids();
    void flatTrussesEndCycles();
    void trussBracesAreCached();
    void planEquipmentIsParticipant();
};

void tst_AssetGraph::vertexHash_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<quint64>("hash");
    QTest::newRow("no vertices") << Points{} << quint64(0x8c44e9ef30ca4931ULL);
    QTest::newRow("origin") << Points{{0, 0, 0}} << quint64(0x4ecedd1aed2a0e95ULL);
    QTest::newRow("1 2 3") << Points{{1, 2, 3}} << quint64(0x1ee0c721656057f2ULL);
}

void tst_AssetGraph::vertexHash()
{
    QFETCH(Points, points);
    QFETCH(quint64, hash);
    QCOMPARE(MeshKey::vertexHash(points), hash);
    SceneObject3D mesh;
    mesh.meshVertices().setValue(points);
    const MeshKey key = AssetGraph::meshKeyFor(&mesh);
    QCOMPARE(key.contentHash, hash);
    QVERIFY(key.meshAssetId.isEmpty() && key.meshPartKey.isEmpty());
    QVERIFY(mesh.isContentHashValid());
    // Replacing the vertices must not leave a stale key behind.
    mesh.meshVertices().setValue({{5, 5, 5}});
    QVERIFY(AssetGraph::meshKeyFor(&mesh).contentHash != hash);
}

void tst_AssetGraph::meshKeys()
{
    SceneObject3D a, b, c, d;
    for (SceneObject3D *m : {&a, &b}) {
        m->meshAssetId().setValue("mesh-1");
        m->meshPartKey().setValue("part");
    }
    a.meshVertices().setValue(triangle);
    QCOMPARE(AssetGraph::meshKeyFor(&a), AssetGraph::meshKeyFor(&b));
    QCOMPARE(AssetGraph::meshKeyFor(&a).contentHash, quint64(0));
    QCOMPARE(qHash(AssetGraph::meshKeyFor(&a)), qHash(AssetGraph::meshKeyFor(&b)));
    c.meshVertices().setValue(triangle);
    d.meshVertices().setValue(triangle);
    QCOMPARE(AssetGraph::meshKeyFor(&c), AssetGraph::meshKeyFor(&d));
    b.meshPartKey().setValue("Part");
    QVERIFY(!(AssetGraph::meshKeyFor(&a) == AssetGraph::meshKeyFor(&b)));
    QVERIFY(AssetGraph::meshKeyFor(nullptr).isEmpty());
}

void tst_AssetGraph::nestedMatrices()
{
    Document document;
    AssetGraph graph(&document);
    auto *inner = add<Asset>(document);
    auto *outer = add<Asset>(document);
    auto *group = add<SceneGroup>(document);
    auto *mesh = addMesh(document, {{1, 0, 0}});
    mesh->location().setValue({0, 0, 5});
    mesh->pivotOffset().setValue({1, 0, 0});
    group->location().setValue({0, 100, 0});
    group->children().addLink(mesh);
    inner->childObjects().addLink(group);
    inner->contentTransform().setValue(
        Asset::contentTransformToText(glm::scale(glm::dmat4(1.0), glm::dvec3(2.0))));
    auto *actor = addActor(document, inner);
    actor->location().setValue({1000, 0, 0});
    outer->childObjects().addLink(actor);
    outer->contentTransform().setValue(
        Asset::contentTransformToText(glm::translate(glm::dmat4(1.0), glm::dvec3(0, 0, 7))));

    const AssetGraph::CacheEntry &entry = graph.ensureEntry(outer, 0);
    QVERIFY(entry.complete);
    QCOMPARE(int(entry.meshes.size()), 1);
    const FlatMesh &flat = entry.meshes.front();
    QCOMPARE(flat.object, mesh);
    QCOMPARE(flat.ownerAssetId, inner->id());
    QVERIFY(flat.actorChain);
    QCOMPARE(*flat.actorChain, std::vector<const Actor *>{actor});
    // (1,0,0) - pivot = origin; +mesh (0,0,5); +group (0,100,0); x2; +actor; +outer (0,0,7).
    const glm::dvec3 expected(1000, 200, 17);
    QVERIFY(nearlyEqual(glm::dvec3(flat.world * glm::dvec4(1, 0, 0, 1)), expected));
    QVERIFY(entry.hasBounds);
    QVERIFY(nearlyEqual(entry.boundsMin, expected));
    QVERIFY(nearlyEqual(entry.boundsMax, expected));
    // The nested entry holds its own content with a null chain.
    const AssetGraph::CacheEntry &nested = graph.ensureEntry(inner, 0);
    QVERIFY(!nested.meshes.front().actorChain);
    QCOMPARE(graph.parentsOf(inner), QList<Asset *>{outer});
    QVERIFY(graph.parentsOf(outer).isEmpty());
}

void tst_AssetGraph::repeatedRequestIsCached()
{
    Document document;
    AssetGraph graph(&document);
    auto *asset = add<Asset>(document);
    asset->childObjects().addLink(addMesh(document, triangle));
    const AssetGraph::CacheEntry *first = &graph.ensureEntry(asset, 0);
    const int connected = graph.connectedCount();
    QCOMPARE(&graph.ensureEntry(asset, 0), first);
    QCOMPARE(graph.connectedCount(), connected);
    QCOMPARE(graph.ensureEntry(nullptr, 0).meshes.size(), size_t(0));
}

void tst_AssetGraph::invalidationReachesUsers()
{
    Document document;
    AssetGraph graph(&document);
    auto *c = add<Asset>(document);
    auto *b = add<Asset>(document);
    auto *a = add<Asset>(document);
    auto *unrelated = add<Asset>(document);
    c->childObjects().addLink(addMesh(document, triangle));
    auto *actorOfC = addActor(document, c);
    b->childObjects().addLink(actorOfC);
    a->childObjects().addLink(addActor(document, b));
    unrelated->childObjects().addLink(addMesh(document, triangle));
    graph.ensureEntry(a, 0);
    graph.ensureEntry(unrelated, 0);
    QCOMPARE(graph.entryCount(), 4);

    actorOfC->location().setValue({10, 0, 0});
    QVERIFY(!graph.hasEntry(a));
    QVERIFY(!graph.hasEntry(b));
    QVERIFY(graph.hasEntry(c));
    QVERIFY(graph.hasEntry(unrelated));
    QCOMPARE(graph.ensureEntry(a, 0).meshes.front().world[3][0], 10.0);
    QVERIFY(graph.hasEntry(b));

    // A change of the innermost asset itself travels up through every user.
    c->geometryRevision().setValue(c->geometryRevision().value() + 1);
    QVERIFY(!graph.hasEntry(a) && !graph.hasEntry(b) && !graph.hasEntry(c));
    QVERIFY(graph.hasEntry(unrelated));
}

void tst_AssetGraph::sharedParticipantDropsBothInOneWave()
{
    Document document;
    AssetGraph graph(&document);
    auto *shared = addMesh(document, triangle);
    auto *first = add<Asset>(document);
    auto *second = add<Asset>(document);
    first->childObjects().addLink(shared);
    second->childObjects().addLink(shared);
    graph.ensureEntry(first, 0);
    graph.ensureEntry(second, 0);
    shared->location().setValue({0, 0, 1});
    QCOMPARE(graph.entryCount(), 0);
}

void tst_AssetGraph::removingAnAsset()
{
    Document document;
    AssetGraph graph(&document);
    auto *b = add<Asset>(document);
    auto *a1 = add<Asset>(document);
    auto *a2 = add<Asset>(document);
    b->childObjects().addLink(addMesh(document, triangle));
    a1->childObjects().addLink(addActor(document, b));
    a2->childObjects().addLink(addActor(document, b));
    graph.ensureEntry(a1, 0);
    graph.ensureEntry(a2, 0);
    QCOMPARE(graph.parentsOf(b).size(), 2);

    // Edges outlive an invalidation until the user is rebuilt.
    a1->name().setValue("changed");
    QVERIFY(!graph.hasEntry(a1));
    QCOMPARE(graph.parentsOf(b).size(), 2);

    graph.ensureEntry(a2, 0);
    document.removeObject(b->id());
    QVERIFY(!graph.hasEntry(a2));
    QVERIFY(graph.ensureEntry(a2, 0).meshes.empty());
    QVERIFY(graph.ensureEntry(a2, 0).complete);
}

void tst_AssetGraph::bulkAddEmptiesGraph()
{
    Document document;
    AssetGraph graph(&document);
    auto *asset = add<Asset>(document);
    auto *big = add<SceneObject3D>(document);
    big->meshAssetId().setValue("stored");
    big->meshLocalMax().setValue({1, 1, 1});
    asset->childObjects().addLink(big);
    graph.ensureEntry(asset, 0);
    QCOMPARE(graph.leafBoundsCount(), 1);
    document.beginBulkAdd();
    add<SceneObject3D>(document);
    document.endBulkAdd();
    QCOMPARE(graph.entryCount(), 0);
    QCOMPARE(graph.leafBoundsCount(), 0);
    QCOMPARE(graph.connectedCount(), 0);
}

void tst_AssetGraph::selfNestingIsCut()
{
    Document document;
    AssetGraph graph(&document);
    auto *asset = add<Asset>(document);
    auto *own = addMesh(document, triangle);
    asset->childObjects().addLink(own);
    asset->childObjects().addLink(addActor(document, asset));
    asset->childObjects().addLink(addActor(document, asset));
    const AssetGraph::CacheEntry &entry = graph.ensureEntry(asset, 0);
    QCOMPARE(int(entry.meshes.size()), 1);
    QCOMPARE(entry.meshes.front().object, own);
    QVERIFY(!entry.complete);
    // Incomplete entries are built again at each request.
    const auto *before = entry.meshes.data();
    QVERIFY(graph.ensureEntry(asset, 0).meshes.data() != before);
    QVERIFY(AssetGraph::containsAsset(asset, asset));
}

void tst_AssetGraph::mutualNestingIsCut()
{
    Document document;
    AssetGraph graph(&document);
    auto *a = add<Asset>(document);
    auto *b = add<Asset>(document);
    a->childObjects().addLink(addMesh(document, triangle));
    b->childObjects().addLink(addMesh(document, {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}));
    a->childObjects().addLink(addActor(document, b));
    b->childObjects().addLink(addActor(document, a));
    const AssetGraph::CacheEntry &entryA = graph.ensureEntry(a, 0);
    QCOMPARE(int(entryA.meshes.size()), 2);
    QVERIFY(!entryA.complete);
    QVERIFY(graph.hasEntry(b));
    QVERIFY(!graph.ensureEntry(b, 0).complete);
    QVERIFY(!AssetGraph::containsAsset(a, add<Asset>(document)));
    QVERIFY(AssetGraph::containsAsset(a, b));
}

void tst_AssetGraph::groupInsideItself()
{
    Document document;
    AssetGraph graph(&document);
    auto *asset = add<Asset>(document);
    auto *group = add<SceneGroup>(document);
    group->children().addLink(addMesh(document, triangle));
    // Listed twice so a walk without a guard would branch at every level.
    group->children().addLink(group);
    group->children().addLink(group);
    asset->childObjects().addLink(group);
    const AssetGraph::CacheEntry &entry = graph.ensureEntry(asset, 0);
    QCOMPARE(int(entry.meshes.size()), 1);
    QVERIFY(entry.complete);
    QVERIFY(!AssetGraph::containsAsset(asset, add<Asset>(document)));
}

void tst_AssetGraph::depthLimit()
{
    Document document;
    AssetGraph graph(&document);
    // A chain of 300 assets, each holding an actor of the next; the last holds a mesh.
    QList<Asset *> chain;
    for (int i = 0; i < 300; ++i) {
        chain.append(add<Asset>(document));
    }
    chain.last()->childObjects().addLink(addMesh(document, triangle));
    for (int i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->childObjects().addLink(addActor(document, chain[i + 1]));
    }
    const AssetGraph::CacheEntry &top = graph.ensureEntry(chain.first(), 0);
    QVERIFY(!top.complete);
    QVERIFY(top.meshes.empty());
    QVERIFY(graph.ensureEntry(chain[100], 0).complete);
    QCOMPARE(int(graph.ensureEntry(chain[100], 0).meshes.size()), 1);
    QVERIFY(AssetGraph::containsAsset(chain.first(), chain[200]));
    QVERIFY(!AssetGraph::containsAsset(chain.first(), chain.last()));
}

void tst_AssetGraph::boundsForms_data()
{
    QTest::addColumn<int>("vertexCount");
    QTest::addColumn<glm::dvec3>("localMin");
    QTest::addColumn<glm::dvec3>("localMax");
    QTest::addColumn<bool>("hasBounds");
    QTest::addColumn<double>("maxX");
    // Vertices run along x from 0 to n-1, all but the last at y 0; the last one sits at y 1.
    QTest::newRow("4096 exact") << 4096 << glm::dvec3(0) << glm::dvec3(0) << true << 4095.0;
    QTest::newRow("4097 by box") << 4097 << glm::dvec3(0) << glm::dvec3(0) << true << 4096.0;
    QTest::newRow("local box") << 0 << glm::dvec3(-1, -2, -3) << glm::dvec3(4, 5, 6) << true << 4.0;
    QTest::newRow("flat local box") << 0 << glm::dvec3(3) << glm::dvec3(3) << false << 0.0;
}

void tst_AssetGraph::boundsForms()
{
    QFETCH(int, vertexCount);
    QFETCH(glm::dvec3, localMin);
    QFETCH(glm::dvec3, localMax);
    QFETCH(bool, hasBounds);
    QFETCH(double, maxX);
    Document document;
    AssetGraph graph(&document);
    auto *asset = add<Asset>(document);
    auto *mesh = add<SceneObject3D>(document);
    mesh->meshAssetId().setValue("stored");
    Points points;
    for (int i = 0; i < vertexCount; ++i) {
        points.push_back({double(i), i + 1 == vertexCount ? 1.0 : 0.0, 0.0});
    }
    mesh->meshVertices().setValue(points);
    mesh->meshLocalMin().setValue(localMin);
    mesh->meshLocalMax().setValue(localMax);
    // Turned a quarter about z, so the box corners differ from the rotated vertices.
    mesh->rotation().setValue({0, 0, M_PI / 4});
    asset->childObjects().addLink(mesh);
    const AssetGraph::CacheEntry &entry = graph.ensureEntry(asset, 0);
    QCOMPARE(entry.hasBounds, hasBounds);
    if (!hasBounds) {
        QCOMPARE(entry.boundsMin, glm::dvec3(0));
        QCOMPARE(entry.boundsMax, glm::dvec3(0));
        return;
    }
    // Recompute the expectation through the mesh's own world matrix.
    const glm::dmat4 &world = entry.meshes.front().world;
    glm::dvec3 hi(-1e300);
    if (vertexCount >= 1 && vertexCount <= 4096) {
        for (const glm::dvec3 &p : points) {
            hi = glm::max(hi, glm::dvec3(world * glm::dvec4(p, 1)));
        }
    } else {
        const glm::dvec3 lo = vertexCount ? glm::dvec3(0) : localMin;
        const glm::dvec3 up = vertexCount ? glm::dvec3(maxX, 1, 0) : localMax;
        for (int c = 0; c < 8; ++c) {
            const glm::dvec3 p(c & 1 ? up.x : lo.x, c & 2 ? up.y : lo.y, c & 4 ? up.z : lo.z);
            hi = glm::max(hi, glm::dvec3(world * glm::dvec4(p, 1)));
        }
    }
    QVERIFY2(nearlyEqual(entry.boundsMax, hi), "box differs from the chosen bounding form");
}

void tst_AssetGraph::solidOperationShowsResultOnly()
{
    Document document;
    AssetGraph graph(&document);
    auto *operand = add<Asset>(document);
    operand->childObjects().addLink(addMesh(document, triangle));
    auto *solid = add<Asset>(document);
    auto *plain = addMesh(document, {{9, 9, 9}, {8, 9, 9}, {9, 8, 9}});
    auto *role = addActor(document, operand);
    role->csgRole().setValue(2);
    solid->childObjects().addLink(plain);
    solid->childObjects().addLink(role);
    QVERIFY(graph.ensureEntry(solid, 0).meshes.empty());
    QVERIFY(!graph.ensureEntry(solid, 0).hasBounds);

    auto *result = addMesh(document, {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}});
    result->meshRole().setValue(1);
    solid->childObjects().addLink(result);
    const AssetGraph::CacheEntry &entry = graph.ensureEntry(solid, 0);
    QCOMPARE(int(entry.meshes.size()), 1);
    QCOMPARE(entry.meshes.front().object, result);
}

void tst_AssetGraph::sharedFor()
{
    QCOMPARE(AssetGraph::sharedFor(nullptr), AssetGraph::sharedFor(nullptr));
    auto document = std::make_unique<Document>();
    AssetGraph *graph = AssetGraph::sharedFor(document.get());
    QCOMPARE(AssetGraph::sharedFor(document.get()), graph);
    QCOMPARE(graph->parent(), document.get());

    // The detached graph never drops entries.
    auto *asset = add<Asset>(*document);
    asset->childObjects().addLink(addMesh(*document, triangle));
    AssetGraph *detached = AssetGraph::sharedFor(nullptr);
    detached->ensureEntry(asset, 0);
    asset->name().setValue("changed");
    QVERIFY(detached->hasEntry(asset));
    QVERIFY(detached->parentsOf(asset).isEmpty());
    detached->clear();

    QPointer<AssetGraph> guard(graph);
    document.reset();
    QVERIFY(guard.isNull());
}

void tst_AssetGraph::flatTrussesThroughActors()
{
    Document document;
    auto *inner = add<Asset>(document);
    auto *outer = add<Asset>(document);
    auto *group = add<SceneGroup>(document);
    RigMemberObject *member = addMember(document);
    member->location().setValue({10, 0, 0});
    // A member's own parts are not walked, even when one of them is a member.
    RigMemberObject *part = addMember(document);
    member->children().addLink(part);
    group->location().setValue({0, 100, 0});
    group->children().addLink(member);
    inner->childObjects().addLink(group);
    inner->contentTransform().setValue(
        Asset::contentTransformToText(glm::scale(glm::dmat4(1.0), glm::dvec3(2.0))));
    auto *middle = add<Asset>(document);
    auto *innerActor = addActor(document, inner);
    middle->childObjects().addLink(innerActor);
    auto *actor = addActor(document, middle);
    actor->location().setValue({1000, 0, 0});
    outer->childObjects().addLink(actor);
    outer->contentTransform().setValue(
        Asset::contentTransformToText(glm::translate(glm::dmat4(1.0), glm::dvec3(0, 0, 7))));

    const std::vector<FlatTruss> trusses = AssetGraph::flatTrusses(outer);
    QCOMPARE(int(trusses.size()), 1);
    const FlatTruss &truss = trusses.front();
    QCOMPARE(truss.member, member);
    QVERIFY(truss.actorChain);
    QCOMPARE(*truss.actorChain, (std::vector<const Actor *>{actor, innerActor}));
    // Outer content transform, actor, inner content transform (x2), group, member.
    const glm::dvec3 origin(truss.world * glm::dvec4(0, 0, 0, 1));
    QVERIFY(nearlyEqual(origin, glm::dvec3(1020, 200, 7)));
    // Members of the asset's own content have no chain.
    QVERIFY(!AssetGraph::flatTrusses(inner).front().actorChain);
    QVERIFY(AssetGraph::flatTrusses(nullptr).empty());
}

void tst_AssetGraph::flatTrussesSkipPipesAndSolids()
{
    Document document;
    auto *asset = add<Asset>(document);
    RigMemberObject *truss = addMember(document);
    asset->childObjects().addLink(addMember(document, true));
    asset->childObjects().addLink(truss);
    const std::vector<FlatTruss> trusses = AssetGraph::flatTrusses(asset);
    QCOMPARE(int(trusses.size()), 1);
    QCOMPARE(trusses.front().member, truss);

    // An asset built by a solid operation has no members, and brings none in through actors.
    auto *solid = add<Asset>(document);
    auto *role = addActor(document, asset);
    role->csgRole().setValue(2);
    solid->childObjects().addLink(role);
    solid->childObjects().addLink(addMember(document));
    QVERIFY(AssetGraph::flatTrusses(solid).empty());
    auto *user = add<Asset>(document);
    user->childObjects().addLink(addActor(document, solid));
    QVERIFY(AssetGraph::flatTrusses(user).empty());
}

void tst_AssetGraph::flatTrussesEndCycles()
{
    Document document;
    auto *a = add<Asset>(document);
    auto *b = add<Asset>(document);
    auto *group = add<SceneGroup>(document);
    group->children().addLink(group);
    group->children().addLink(addMember(document));
    a->childObjects().addLink(addActor(document, b));
    a->childObjects().addLink(group);
    b->childObjects().addLink(addActor(document, a));
    b->childObjects().addLink(addMember(document));
    // a's group member once, b's member once through the actor; the way back to a is cut.
    QCOMPARE(int(AssetGraph::flatTrusses(a).size()), 2);
}

void tst_AssetGraph::trussBracesAreCached()
{
    Document document;
    AssetGraph graph(&document);
    auto *asset = add<Asset>(document);
    RigMemberObject *bare = addMember(document);
    RigMemberObject *braced = addMember(document);
    braced->setBraceSoupLocal(triangle);
    asset->childObjects().addLink(bare);
    asset->childObjects().addLink(braced);

    const std::vector<FlatTrussBraces> &braces = graph.flatTrussBraces(asset);
    QCOMPARE(int(AssetGraph::flatTrusses(asset).size()), 2);
    QCOMPARE(int(braces.size()), 1);
    QCOMPARE(braces.front().member, braced);
    QCOMPARE(braces.front().soup, braced->braceSoupLocal());
    QCOMPARE(braces.front().soupHash, MeshKey::vertexHash(triangle));

    // The next call answers from the entry, without asking the members again.
    braced->setBraceSoupLocal({});
    const std::vector<FlatTrussBraces> &again = graph.flatTrussBraces(asset);
    QCOMPARE(&again, &braces);
    QCOMPARE(int(again.size()), 1);

    // Anything that drops the entry makes the next call ask again.
    bare->location().setValue({1, 0, 0});
    QVERIFY(!graph.hasEntry(asset));
    QVERIFY(graph.flatTrussBraces(asset).empty());
    QVERIFY(graph.flatTrussBraces(nullptr).empty());
}

void tst_AssetGraph::planEquipmentIsParticipant()
{
    Document document;
    AssetGraph graph(&document);
    auto *asset = add<Asset>(document);
    RigMemberObject *member = addMember(document);
    asset->childObjects().addLink(member);
    graph.ensureEntry(asset, 0);
    QVERIFY(graph.hasEntry(asset));
    auto *chord =
        dynamic_cast<AttributeFloat *>(member->planEquipment()->attributeByName("chordDiameter"));
    chord->setValue(480.0);
    QVERIFY(!graph.hasEntry(asset));
}

QTEST_GUILESS_MAIN(tst_AssetGraph)
#include "tst_AssetGraph.moc"
