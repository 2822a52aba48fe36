// Unit detection: each format gives the documented scale and reason, glTF by model size at its
// thresholds, FBX from the binary or text UnitScaleFactor within its range. Import and
// placement: models are stored under their MIME type (converted to GLB whenever that works),
// placed centred on the point with the unit scale outside the local box, split into labelled
// parts when the conversion yields several, ghosted from their soup (a box above the point
// limit) and turned into mesh assets without touching the container being edited.
#include "importers/Model3D/Model3DImporter.h"

#include "CubeFixture.h"
#include "GltfFixture.h"
#include "core/Document.h"
#include "importers/Model3D/BalsamCache.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"
#include "storage/DocumentAssetStore.h"
#include "storage/ImageAsset.h"

#include <QtTest>

#include <cstring>

using namespace Tavrin;
using GltfFixture::Builder;

namespace {

QByteArray glbWithExtent(float extent)
{
    Builder b;
    b.node({{"mesh", b.mesh({Builder::primitive(b.positions({0, 0, 0, extent, 0, 0, 0, 1, 0}))})}});
    return b.glb();
}

QByteArray fbxDouble(double value)
{
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return 'D' + bytes;
}

// The binary property record: key, then type, label and flags strings, then the value.
QByteArray binaryFbx(const QByteArray &values)
{
    return QByteArray("Kaydara FBX Binary  \0\x1a\0", 23) + "UnitScaleFactor" +
           QByteArray("S\x06\0\0\0doubleS\x06\0\0\0NumberS\0\0\0\0", 26) + values +
           QByteArray(40, '\0');
}

// A document whose design canvas is the active container, with its own asset store.
struct Drawing
{
    Document document;
    DocumentAssetStore store;
    GeneralSceneDescription *canvas = nullptr;

    Drawing()
    {
        canvas = document.addObject<GeneralSceneDescription>();
        document.setActiveContainer(canvas);
    }
};

QByteArray boxGlb(const glm::dvec3 &lo, const glm::dvec3 &hi)
{
    return GlbWriter::fromDocTriangles(CubeFixture::boxTriangles(lo, hi), QColor());
}

// Two named meshes, side by side.
QByteArray twoPartGlb()
{
    GlbWriter::MeshPart yoke{CubeFixture::boxTriangles({0, 0, 0}, {1000, 1000, 1000}),
                             QColor(),
                             QStringLiteral("Yoke"),
                             {}};
    GlbWriter::MeshPart base{CubeFixture::boxTriangles({2000, 0, 0}, {5000, 1000, 1000}),
                             QColor(),
                             QStringLiteral("Base"),
                             {}};
    return GlbWriter::buildModel({yoke, base}, false, {}).glb;
}

// n triangles fanned in one plane, all different.
QByteArray fanGlb(int triangles)
{
    std::vector<glm::dvec3> points;
    for (int i = 0; i < triangles; ++i) {
        points.emplace_back(0, 0, 0);
        points.emplace_back(100.0 + i, 0, 0);
        points.emplace_back(0, 100.0 + i, 10);
    }
    return GlbWriter::fromDocTriangles(points, QColor());
}

} // namespace

class tst_Model3DImporter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { BalsamCache::instance()->setSynchronous(false); }
    void detectUnits_data();
    void detectUnits();
    void storedFormats_data();
    void storedFormats();
    void refusals();
    void placementCentresOnPoint();
    void unitScale_data();
    void unitScale();
    void unreadableObjStaysObj();
    void partsFormAGroup();
    void partLabelFromMesh_data();
    void partLabelFromMesh();
    void ghost_data();
    void ghost();
    void meshAssetLeavesEditedContainer();
};

void tst_Model3DImporter::initTestCase()
{
    registerSceneDataTypes();
    registerSceneObjectTypes();
    registerSceneObjectSystems();
}

void tst_Model3DImporter::detectUnits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("metres");
    QTest::addColumn<QString>("reason");

    QTest::newRow("glb 6000 wide")
        << glbWithExtent(6000) << "glb" << 0.001 << "estimated from model size";
    QTest::newRow("glb 51 wide") << glbWithExtent(51) << "GLB" << 0.01
                                 << "estimated from model size";
    QTest::newRow("glb 50 wide") << glbWithExtent(50) << "glb" << 1.0 << "glTF spec";
    QTest::newRow("gltf text of any size")
        << QByteArray(R"({"accessors":[{"min":[0,0,0],"max":[90000,1,1]}]})") << "gltf" << 1.0
        << "glTF spec";

    QTest::newRow("binary fbx 2.54")
        << binaryFbx(fbxDouble(2.54)) << "fbx" << 0.0254 << "FBX header";
    QTest::newRow("binary fbx: out-of-range double passed over")
        << binaryFbx(fbxDouble(0) + fbxDouble(100)) << "FBX" << 1.0 << "FBX header";
    QTest::newRow("binary fbx: no double in range")
        << binaryFbx(fbxDouble(0) + fbxDouble(1e9)) << "fbx" << 1.0 << "assumed for FBX";
    QTest::newRow("text fbx 100")
        << QByteArray("\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\",100\n") << "fbx"
        << 1.0 << "FBX header";
    QTest::newRow("text fbx 2.54") << QByteArray("P: \"UnitScaleFactor\", \"double\", \"Number\", "
                                                 "\"\",2.54\nP: \"X\", \"int\", \"\", \"\",5\n")
                                   << "fbx" << 0.0254 << "FBX header";
    QTest::newRow("text fbx value out of range")
        << QByteArray("P: \"UnitScaleFactor\", \"double\", \"Number\", \"\",0\n") << "fbx" << 1.0
        << "assumed for FBX";
    QTest::newRow("fbx without the key")
        << QByteArray("Kaydara FBX Binary") << "fbx" << 1.0 << "assumed for FBX";

    QTest::newRow("obj") << QByteArray("v 1 2 3\n") << "obj" << 1.0 << "assumed for OBJ";
    QTest::newRow("stl") << QByteArray("solid") << "stl" << 0.001 << "assumed for STL";
    QTest::newRow("3ds") << QByteArray("MM") << "3DS" << 0.001 << "assumed for 3DS";
    QTest::newRow("no format") << QByteArray("x") << "" << 1.0 << "assumed for ";
}

void tst_Model3DImporter::detectUnits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(double, metres);
    QFETCH(QString, reason);

    const Model3DImporter::UnitDetection units = Model3DImporter::detectUnits(bytes, format);
    QCOMPARE(units.metresPerUnit, metres);
    QCOMPARE(units.reason, reason);
}

void tst_Model3DImporter::storedFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("glb") << "GLB"
                         << "model/gltf-binary"
                         << "glb";
    QTest::newRow("gltf") << "gltf"
                          << "model/gltf+json"
                          << "gltf";
    QTest::newRow("obj") << "obj"
                         << "model/obj"
                         << "";
    QTest::newRow("stl") << "Stl"
                         << "model/stl"
                         << "";
    QTest::newRow("fbx") << "fbx"
                         << "application/octet-stream"
                         << "";
}

void tst_Model3DImporter::storedFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, mime);
    QFETCH(QString, readBack);
    DocumentAssetStore store;
    const QString id = Model3DImporter::ingestModel(&store, "bytes", format, QString());
    QVERIFY(!id.isEmpty());
    QCOMPARE(store.metadata(id).mimeType, mime);
    QCOMPARE(store.metadata(id).name, QStringLiteral("3D Model"));
    QCOMPARE(Model3DImporter::formatForMime(mime), readBack);
    QCOMPARE(Model3DImporter::storedModelFormat(&store, id), readBack);
    QVERIFY(Model3DImporter::ingestModel(&store, {}, format, QString()).isEmpty());
}

void tst_Model3DImporter::refusals()
{
    Drawing d;
    const QPointF at(0, 0);
    QCOMPARE(Model3DImporter::importModel(nullptr, &d.store, "x", "glb", at, {}, 1).error,
             QStringLiteral("No document"));
    QCOMPARE(Model3DImporter::importModel(&d.document, nullptr, "x", "glb", at, {}, 1).error,
             QStringLiteral("No asset store"));
    QCOMPARE(Model3DImporter::importModel(&d.document, &d.store, {}, "glb", at, {}, 1).error,
             QStringLiteral("Empty model data"));
    QCOMPARE(Model3DImporter::placeStoredModel(&d.document, &d.store, {}, "glb", at, {}, 1).error,
             QStringLiteral("No model asset"));
    QVERIFY(!Model3DImporter::buildMeshAsset(&d.document, &d.store, {}, "glb", {}));
    QVERIFY(d.document.undoStackNames().isEmpty());
}

void tst_Model3DImporter::placementCentresOnPoint()
{
    Drawing d;
    const QByteArray glb = boxGlb({-10000, -20000, 0}, {10000, 20000, 20000});
    const Model3DImporter::Result result = Model3DImporter::importModel(
        &d.document, &d.store, glb, "glb", QPointF(1000, 2000), QStringLiteral("Truck"), 1.0);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(d.store.asset<ImageAsset>(result.assetId)->data, glb); // stored unconverted
    QCOMPARE(d.store.metadata(result.assetId).name, QStringLiteral("Truck"));
    auto *mesh = qobject_cast<SceneObject3D *>(result.root);
    QVERIFY(mesh);
    QCOMPARE(result.created, QList<DocumentObject *>{mesh});
    QCOMPARE(mesh->location().value(), glm::dvec3(1000, 2000, -10000));
    QCOMPARE(mesh->meshLocalMin().value(), glm::dvec3(-10000, -20000, 0));
    QCOMPARE(mesh->meshLocalMax().value(), glm::dvec3(10000, 20000, 20000));
    QCOMPARE(mesh->scale().value(), glm::dvec3(1.0));
    QCOMPARE(mesh->meshAssetId().value(), result.assetId);
    QCOMPARE(mesh->meshFormat().value(), QStringLiteral("glb"));
    QVERIFY(mesh->meshPartKey().value().isEmpty()); // one converted part: no part key
    QCOMPARE(mesh->label().value(), QStringLiteral("Truck"));
    QVERIFY(d.canvas->objects().containsId(mesh->id()));
    QCOMPARE(d.document.undoStackNames(), QStringList{QStringLiteral("Import 3D Model")});
}

void tst_Model3DImporter::unitScale_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("storedAsGiven");
    QTest::addColumn<double>("halfWidth"); // of the local box, scene units

    const QByteArray glb = boxGlb({-10000, -10000, -10000}, {10000, 10000, 10000});
    QTest::newRow("glb, scale 1") << glb << "glb" << 1.0 << true << 10000.0;
    QTest::newRow("glb, scale 0") << glb << "glb" << 0.0 << true << 10000.0;
    QTest::newRow("glb, scale -2") << glb << "glb" << -2.0 << true << 10000.0;
    QTest::newRow("glb, scale 0.01: baked in") << glb << "glb" << 0.01 << false << 100.0;
    QTest::newRow("obj, scale 1") << CubeFixture::obj() << "OBJ" << 1.0 << false << 10000.0;
    QTest::newRow("obj, scale 0.5") << CubeFixture::obj() << "obj" << 0.5 << false << 5000.0;
}

void tst_Model3DImporter::unitScale()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(double, scale);
    QFETCH(bool, storedAsGiven);
    QFETCH(double, halfWidth);
    Drawing d;
    const Model3DImporter::Result result = Model3DImporter::importModel(
        &d.document, &d.store, bytes, format, QPointF(), QString(), scale);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(d.store.asset<ImageAsset>(result.assetId)->data == bytes, storedAsGiven);
    QCOMPARE(d.store.metadata(result.assetId).mimeType, QStringLiteral("model/gltf-binary"));
    QCOMPARE(d.store.metadata(result.assetId).name, QStringLiteral("3D Model"));
    auto *mesh = qobject_cast<SceneObject3D *>(result.root);
    QVERIFY(mesh);
    QCOMPARE(mesh->scale().value(), glm::dvec3(1.0));
    QVERIFY(mesh->label().value().isEmpty());
    QVERIFY(qAbs(mesh->meshLocalMax().value().x - halfWidth) < 1e-3);
    QVERIFY(qAbs(mesh->meshLocalMin().value().z + halfWidth) < 1e-3);
}

void tst_Model3DImporter::unreadableObjStaysObj()
{
    Drawing d;
    const Model3DImporter::Result result = Model3DImporter::importModel(
        &d.document, &d.store, "this is no model", "obj", QPointF(5, 6), QString(), 0.5);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(d.store.metadata(result.assetId).mimeType, QStringLiteral("model/obj"));
    QVERIFY(Model3DImporter::storedModelFormat(&d.store, result.assetId).isEmpty());
    QVERIFY(Model3DImporter::storedModelGhostTriangles(&d.store, result.assetId).empty());
    auto *mesh = qobject_cast<SceneObject3D *>(result.root);
    QCOMPARE(mesh->scale().value(), glm::dvec3(0.5));
    QCOMPARE(mesh->location().value(), glm::dvec3(5, 6, 0));
    QCOMPARE(mesh->meshLocalMin().value(), mesh->meshLocalMax().value());
}

void tst_Model3DImporter::partsFormAGroup()
{
    for (const QString &label : {QString(), QStringLiteral("Fixture")}) {
        Drawing d;
        const Model3DImporter::Result result = Model3DImporter::importModel(
            &d.document, &d.store, twoPartGlb(), "glb", QPointF(), label, 1.0);
        QVERIFY2(result.ok, qPrintable(result.error));
        auto *group = qobject_cast<SceneGroup *>(result.root);
        QVERIFY(group);
        QCOMPARE(group->label().value(), label.isEmpty() ? QStringLiteral("3D Model") : label);
        const QStringList keys = BalsamCache::instance()->partKeys(result.assetId);
        QCOMPARE(keys.size(), 2);
        QCOMPARE(result.created.size(), 3);
        QCOMPARE(result.created.first(), group);
        QCOMPARE(group->children().targets().size(), std::size_t(2));
        for (int i = 0; i < 2; ++i) {
            auto *part = qobject_cast<SceneObject3D *>(result.created.at(i + 1));
            QCOMPARE(group->children().targets().at(std::size_t(i)), part);
            QCOMPARE(part->parentGroup().target(), group);
            QCOMPARE(part->meshPartKey().value(), keys.at(i));
            QCOMPARE(part->label().value(), Model3DImporter::partLabelFromMesh(keys.at(i)));
            QCOMPARE(part->location().value(), glm::dvec3(0.0));
            QVERIFY(part->meshLocalMin().value().x < part->meshLocalMax().value().x);
        }
        QCOMPARE(d.document.undoStackNames(), QStringList{QStringLiteral("Import 3D Model")});
    }
}

void tst_Model3DImporter::partLabelFromMesh_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::newRow("mesh suffix cut") << "meshes/Yoke_mesh.mesh"
                                     << "Yoke";
    QTest::newRow("case kept") << "meshes/Yoke_Mesh.mesh"
                               << "Yoke_Mesh";
    QTest::newRow("last suffix only") << "meshes/head.v2.mesh"
                                      << "head.v2";
}

void tst_Model3DImporter::partLabelFromMesh()
{
    QFETCH(QString, key);
    QFETCH(QString, label);
    QCOMPARE(Model3DImporter::partLabelFromMesh(key), label);
}

void tst_Model3DImporter::ghost_data()
{
    QTest::addColumn<int>("triangles");
    QTest::addColumn<int>("points");
    QTest::newRow("at the limit") << 100000 << 300000;
    QTest::newRow("above the limit: box") << 100001 << 36;
}

void tst_Model3DImporter::ghost()
{
    QFETCH(int, triangles);
    QFETCH(int, points);
    BalsamCache::instance()->setSynchronous(true);
    DocumentAssetStore store;
    const QString id = Model3DImporter::ingestModel(&store, fanGlb(triangles), "glb", {});
    const std::vector<glm::dvec3> ghost = Model3DImporter::storedModelGhostTriangles(&store, id);
    QCOMPARE(int(ghost.size()), points);
    // Centred on the model's box: x runs 0 .. 0.01 + triangles/10000 m around its middle.
    double lo = 1e9;
    double hi = -1e9;
    for (const glm::dvec3 &p : ghost) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    QVERIFY(qAbs(lo + hi) < 1e-2);
}

void tst_Model3DImporter::meshAssetLeavesEditedContainer()
{
    Drawing d;
    const QString single = Model3DImporter::ingestModel(&d.store, CubeFixture::glb(), "glb", {});
    const QString parts = Model3DImporter::ingestModel(&d.store, twoPartGlb(), "glb", {});
    const std::size_t members = d.canvas->objects().targets().size();

    Asset *asset = Model3DImporter::buildMeshAsset(&d.document, &d.store, single, "", "Cube");
    QVERIFY(asset);
    QCOMPARE(asset->name().value(), QStringLiteral("Cube"));
    QCOMPARE(asset->childObjects().targets().size(), std::size_t(1));
    auto *mesh = qobject_cast<SceneObject3D *>(asset->childObjects().targets().front());
    QVERIFY(mesh);
    QCOMPARE(mesh->label().value(), QStringLiteral("Cube"));
    QCOMPARE(mesh->parentAsset().target(), asset);
    QVERIFY(!mesh->designLayer().target() && !mesh->objectType().target());
    QCOMPARE(mesh->meshLocalMax().value() - mesh->meshLocalMin().value(), glm::dvec3(20000.0));

    Asset *grouped = Model3DImporter::buildMeshAsset(&d.document, &d.store, parts, "glb", {});
    QVERIFY(grouped);
    QCOMPARE(grouped->name().value(), QStringLiteral("3D Model"));
    auto *group = qobject_cast<SceneGroup *>(grouped->childObjects().targets().front());
    QVERIFY(group);
    QCOMPARE(group->parentAsset().target(), grouped);
    QCOMPARE(group->children().targets().size(), std::size_t(2));

    QCOMPARE(d.document.activeContainer(), d.canvas);
    QCOMPARE(d.canvas->objects().targets().size(), members);
    QCOMPARE(d.document.undoStackNames(),
             (QStringList{QStringLiteral("Edit 3D Model"), QStringLiteral("Edit 3D Model")}));
}

QTEST_MAIN(tst_Model3DImporter)
#include "tst_Model3DImporter.moc"
