// Protects mesh objects: plan bounds from vertices or the local box, the packed 24-byte-a-point
// stored form, derived meshes left out of the file, and a content hash that no change of the
// mesh lists (undo and redo included) can leave stale.

#include "scene/objects/other/SceneObject3D.h"

#include "SceneTestSupport.h"
#include "scene/objects/other/StageObject.h"
#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/SceneGroup.h"

#include <QTest>
#include <QtEndian>

#include <cstring>
#include <numbers>

using namespace Tavrin;
using SceneTest::add;

using Points = std::vector<glm::dvec3>;
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(glm::dvec3)

class TestSceneObject3D : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void worldBounds_data();
    void worldBounds();
    void storedListsArePackedLittleEndian();
    void derivedMeshesAreLeftOutOfTheFile_data();
    void derivedMeshesAreLeftOutOfTheFile();
    void contentHashNeverOutlivesAMeshChange();
};

void TestSceneObject3D::worldBounds_data()
{
    QTest::addColumn<Points>("vertices");
    QTest::addColumn<glm::dvec3>("boxMin");
    QTest::addColumn<glm::dvec3>("boxMax");
    QTest::addColumn<glm::dvec3>("pivot");
    QTest::addColumn<double>("turn");
    QTest::addColumn<QRectF>("expected");

    const glm::dvec3 zero(0, 0, 0);
    QTest::newRow("new mesh") << Points{} << zero << zero << zero << 0.0 << QRectF();
    QTest::newRow("local box") << Points{} << zero << glm::dvec3(100, 200, 300) << zero << 0.0
                               << QRectF(0, 0, 100, 200);
    QTest::newRow("local box with pivot")
        << Points{} << zero << glm::dvec3(100, 200, 300) << glm::dvec3(50, 0, 0) << 0.0
        << QRectF(-50, 0, 100, 200);
    QTest::newRow("turned local box") << Points{} << zero << glm::dvec3(100, 200, 300) << zero
                                      << std::numbers::pi / 2 << QRectF(-200, 0, 200, 100);
    QTest::newRow("vertices win over the box")
        << Points{{0, 0, 0}, {10, 0, 5}, {0, 20, 0}} << zero << glm::dvec3(1000, 1000, 1000)
        << glm::dvec3(0, 0, 0) << 0.0 << QRectF(0, 0, 10, 20);
}

void TestSceneObject3D::worldBounds()
{
    QFETCH(Points, vertices);
    QFETCH(glm::dvec3, boxMin);
    QFETCH(glm::dvec3, boxMax);
    QFETCH(glm::dvec3, pivot);
    QFETCH(double, turn);
    QFETCH(QRectF, expected);

    SceneObject3D mesh;
    mesh.meshVertices().setValue(vertices);
    mesh.meshLocalMin().setValue(boxMin);
    mesh.meshLocalMax().setValue(boxMax);
    mesh.pivotOffset().setValue(pivot);
    mesh.rotation().setValue({0, 0, turn});
    const QRectF bounds = mesh.worldBounds();
    QVERIFY2(std::abs(bounds.x() - expected.x()) < 1e-9 &&
                 std::abs(bounds.y() - expected.y()) < 1e-9 &&
                 std::abs(bounds.width() - expected.width()) < 1e-9 &&
                 std::abs(bounds.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
    QVERIFY(mesh.keyVertices().isEmpty());
}

void TestSceneObject3D::storedListsArePackedLittleEndian()
{
    SceneObject3D mesh;
    const Points triangles = {{1.5, -2.25, 1e9}, {0, 0, -0.0}, {3.125, 4, 5}, {7, 8, 9}};
    mesh.meshVertices().setValue(triangles);
    const QVariantMap stored = mesh.attributesToPersistentMap();

    const QByteArray bytes = stored.value(QStringLiteral("MeshVertices")).toByteArray();
    QCOMPARE(bytes.size(), qsizetype(24 * triangles.size()));
    const quint64 firstBits = qFromLittleEndian<quint64>(bytes.constData());
    double first;
    std::memcpy(&first, &firstBits, sizeof first);
    QCOMPARE(first, 1.5);

    SceneObject3D loaded;
    loaded.attributesFromVariantMap(stored);
    QCOMPARE(loaded.meshVertices().value(), triangles);
    // An empty list keeps the list kind's ordinary form.
    QCOMPARE(stored.value(QStringLiteral("MeshEdges")).metaType().id(),
             int(QMetaType::QVariantList));
}

void TestSceneObject3D::derivedMeshesAreLeftOutOfTheFile_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("hasAsset");
    QTest::addColumn<bool>("stored");
    QTest::newRow("top level") << "none" << false << true;
    QTest::newRow("plain group") << "group" << false << true;
    QTest::newRow("computed geometry") << "computed" << false << false;
    QTest::newRow("computed geometry, stored mesh") << "computed" << true << true;
    QTest::newRow("stage") << "stage" << false << false;
}

void TestSceneObject3D::derivedMeshesAreLeftOutOfTheFile()
{
    QFETCH(QString, owner);
    QFETCH(bool, hasAsset);
    QFETCH(bool, stored);

    Document doc;
    auto *mesh = add<SceneObject3D>(doc);
    mesh->meshVertices().setValue({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->meshEdges().setValue({{0, 0, 0}, {1, 0, 0}});
    if (hasAsset) {
        mesh->meshAssetId().setValue(QStringLiteral("mesh-asset"));
    }
    SceneGroup *group = nullptr;
    if (owner == QLatin1String("group")) {
        group = add<SceneGroup>(doc);
    } else if (owner == QLatin1String("computed")) {
        group = add<ComputedGeometryObject>(doc);
    } else if (owner == QLatin1String("stage")) {
        group = add<StageObject>(doc);
    }
    if (group) {
        group->children().addLink(mesh);
        mesh->parentGroup().setLink(group);
    }
    const QVariantMap map = mesh->attributesToPersistentMap();
    QCOMPARE(map.contains(QStringLiteral("MeshVertices")), stored);
    QCOMPARE(map.contains(QStringLiteral("MeshEdges")), stored);
    QVERIFY(map.contains(QStringLiteral("MeshAssetId")));
}

void TestSceneObject3D::contentHashNeverOutlivesAMeshChange()
{
    Document doc;
    auto *mesh = add<SceneObject3D>(doc);
    QVERIFY(!mesh->isContentHashValid());

    const auto hashed = [&] {
        mesh->setContentHash(42);
        return mesh->isContentHashValid();
    };

    QVERIFY(hashed());
    doc.openTransaction(QStringLiteral("Reshape"));
    mesh->meshVertices().setValue({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    doc.commitTransaction();
    QVERIFY(!mesh->isContentHashValid());

    QVERIFY(hashed());
    doc.undo();
    QVERIFY(mesh->meshVertices().value().empty());
    QVERIFY(!mesh->isContentHashValid());

    QVERIFY(hashed());
    doc.redo();
    QVERIFY(!mesh->isContentHashValid());

    // Scripts, merging and the clipboard write through the generic setter.
    QVERIFY(hashed());
    static_cast<Attribute &>(mesh->meshEdges())
        .assignFromVariant(SceneObject3D::packPoints({{1, 1, 1}, {2, 2, 2}}));
    QCOMPARE(mesh->meshEdges().value().size(), size_t(2));
    QVERIFY(!mesh->isContentHashValid());

    // Other attributes and unchanged lists leave the hash alone.
    QVERIFY(hashed());
    mesh->materialColor().setValue(7);
    mesh->meshEdges().setValue(mesh->meshEdges().value());
    QVERIFY(mesh->isContentHashValid());
    mesh->recompute();
    QVERIFY(!mesh->isContentHashValid());
}

QTEST_GUILESS_MAIN(TestSceneObject3D)
#include "tst_SceneObject3D.moc"
