// The 3D export takes the canvas's top-level objects through selection, visibility and the
// four organisation filters (names trimmed, any case), gives each exported object its parts
// with the carrier's colour, leaves out what has no 3D content or is still converting, walks
// damaged group nesting without blowing up, and writes the file only when it is complete.
#include "CubeFixture.h"
#include "core/Document.h"
#include "importers/Model3D/BalsamCache.h"
#include "importers/Model3D/GlbMesh.h"
#include "importers/Model3D/Model3DImporter.h"
#include "importers/Model3D/ModelExporter.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/RigMemberObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"
#include "storage/DocumentAssetStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace Tavrin;

namespace {

const QString kNothing =
    QStringLiteral("no exportable 3D geometry (every object was 2D-only, hidden, or filtered out)");

std::vector<glm::dvec3> oneTriangle(double x = 0.0)
{
    return {{x, 0, 0}, {x + 1000, 0, 0}, {x, 1000, 0}};
}

QJsonObject gltfJson(const QByteArray &glb)
{
    const quint32 length = qFromLittleEndian<quint32>(glb.constData() + 12);
    return QJsonDocument::fromJson(glb.mid(20, length)).object();
}

QStringList nodeNames(const QByteArray &glb)
{
    QStringList names;
    for (const QJsonValue &node : gltfJson(glb).value("nodes").toArray()) {
        names.append(node.toObject().value("name").toString());
    }
    return names;
}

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

    SceneObject3D *mesh(const QString &label, std::vector<glm::dvec3> points = oneTriangle())
    {
        auto *object = document.addObject<SceneObject3D>();
        object->label().setValue(label);
        object->meshVertices().setValue(points);
        return object;
    }

    ModelExportResult build(const ModelExportOptions &options = {})
    {
        return ModelExporter::build(&document, canvas, &store, options);
    }
};

} // namespace

class tst_ModelExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerSceneDataTypes();
        registerSceneObjectTypes();
        registerPrimitiveTypes();
        registerSceneObjectSystems();
    }
    void nothingToExport();
    void filters_data();
    void filters();
    void visibility();
    void meshVertices();
    void carrierColour();
    void braces();
    void modelAssets();
    void damagedNesting();
    void progress();
    void file();
};

void tst_ModelExporter::nothingToExport()
{
    Drawing d;
    ModelExportResult result = d.build();
    QVERIFY(!result.ok);
    QCOMPARE(result.error, kNothing);
    QCOMPARE(ModelExporter::build(nullptr, d.canvas, &d.store, {}).error,
             QStringLiteral("no document"));
    QCOMPARE(ModelExporter::build(&d.document, nullptr, &d.store, {}).error,
             QStringLiteral("no document"));

    SceneObject3D *kept = d.mesh("Kept");
    d.mesh("Other");
    ModelExportOptions options;
    options.selectionOnly = true;
    result = d.build(options);
    QCOMPARE(result.error, kNothing);
    QCOMPARE(result.skippedCount, 2);
    options.selection = {kept->id()};
    result = d.build(options);
    QVERIFY(result.ok);
    QCOMPARE(result.objectCount, 1);
    QCOMPARE(result.skippedCount, 1);
    QCOMPARE(nodeNames(result.glb), QStringList{"Kept"});
}

void tst_ModelExporter::filters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("exported");
    const QStringList tagged{"Tagged"};
    QTest::newRow("layer") << "layers" << QStringList{"  STAGE "} << tagged;
    QTest::newRow("department") << "departments" << QStringList{"audio"} << tagged;
    QTest::newRow("class by name") << "classes" << QStringList{" truss"} << tagged;
    QTest::newRow("class by path") << "classes" << QStringList{"rigging-TRUSS"} << tagged;
    QTest::newRow("object type") << "objectTypes" << QStringList{"SceneObject3D"}
                                 << QStringList{"Tagged", "Plain"};
    QTest::newRow("unmatched object type")
        << "objectTypes" << QStringList{"SceneGroup"} << QStringList();
}

void tst_ModelExporter::filters()
{
    QFETCH(QString, field);
    QFETCH(QStringList, values);
    QFETCH(QStringList, exported);
    Drawing d;
    SceneObject3D *tagged = d.mesh("Tagged");
    d.mesh("Plain");
    tagged->designLayer().setLink(d.document.addDesignLayer("Stage"));
    tagged->department().setLink(d.document.addDepartment("Audio"));
    tagged->objectType().setLink(d.document.addObjectTypePath("Rigging-Truss"));

    ModelExportOptions options;
    (field == "layers"        ? options.layers
     : field == "departments" ? options.departments
     : field == "classes"     ? options.classes
                              : options.objectTypes) = values;
    const ModelExportResult result = d.build(options);
    QCOMPARE(result.ok, !exported.isEmpty());
    QCOMPARE(result.objectCount, int(exported.size()));
    QCOMPARE(result.skippedCount, 2 - int(exported.size()));
    if (result.ok) {
        QCOMPARE(nodeNames(result.glb), exported);
    }
}

void tst_ModelExporter::visibility()
{
    Drawing d;
    SceneObject3D *hiddenLayer = d.mesh("On hidden layer");
    auto *layer = qobject_cast<DesignLayer *>(d.document.addDesignLayer("Off"));
    layer->visibility().setValue(0.0);
    hiddenLayer->designLayer().setLink(layer);
    SceneObject3D *hiddenParentType = d.mesh("Hidden parent type");
    auto *child = qobject_cast<ObjectType *>(d.document.addObjectTypePath("Parent-Child"));
    child->visibility().setValue(1.0);
    qobject_cast<ObjectType *>(child->parentLink().target())->visibility().setValue(0.0);
    hiddenParentType->objectType().setLink(child);
    hiddenParentType->designLayer().setLink(nullptr); // hidden by its type's parent alone
    d.document.setActiveDesignLayer(nullptr); // what follows has no layer or type of its own
    d.document.setActiveObjectType(nullptr);
    d.mesh("Switched off")->visible().setValue(false);

    // A group's members go with it whatever their own flags.
    auto *group = d.document.addObject<SceneGroup>();
    group->label().setValue("Group");
    SceneObject3D *member = d.mesh("Member");
    member->visible().setValue(false);
    member->designLayer().setLink(layer);
    member->parentGroup().setLink(group);
    group->children().addLink(member);

    ModelExportResult result = d.build();
    QCOMPARE(result.objectCount, 4);
    ModelExportOptions options;
    options.visibleOnly = true;
    result = d.build(options);
    QCOMPARE(result.objectCount, 1);
    QCOMPARE(result.skippedCount, 3);
    QCOMPARE(nodeNames(result.glb), QStringList{"Member"});
}

void tst_ModelExporter::meshVertices()
{
    Drawing d;
    std::vector<glm::dvec3> five = oneTriangle();
    five.emplace_back(5, 5, 5);
    five.emplace_back(6, 6, 6);
    SceneObject3D *placed = d.mesh("Five", five);
    placed->location().setValue({10000, 0, 0});
    placed->pivotOffset().setValue({0, 0, -10000});
    d.mesh("Two", {{0, 0, 0}, {1, 1, 1}});
    d.mesh(" ")->materialColor().setValue(qint32(0xFF00FF00u));
    const ModelExportResult result = d.build();
    QVERIFY(result.ok);
    QCOMPARE(result.triangleCount, 2);
    QCOMPARE(result.objectCount, 2);
    QCOMPARE(result.skippedCount, 1);
    QCOMPARE(result.materialCount, 2);
    QCOMPARE(nodeNames(result.glb), (QStringList{"Five", "SceneObject3D"}));
    // Placed at x = 1 m and lifted 1 m by the pivot: file Y is the elevation.
    const QJsonArray accessors = gltfJson(result.glb).value("accessors").toArray();
    QCOMPARE(accessors.at(0).toObject().value("min").toArray(), (QJsonArray{1, 1, 0}));
}

void tst_ModelExporter::carrierColour()
{
    for (double opacity : {0.5, 0.0}) {
        Drawing d;
        auto *plan = d.document.addObject<RectangleObject>();
        plan->corner2().setValue({1000, 1000, 0});
        plan->extrudeHeight().setValue(500);
        Appearance2D &look = plan->appearance();
        look.isClosed().setValue(true);
        look.fillColor().setValue(qint32(0xFFFF0000u));
        look.fillOpacity().setValue(opacity);
        look.strokeColor().setValue(qint32(0xFF0000FFu));
        look.strokeWidth().setValue(2.0);
        d.document.openTransaction("Wrap");
        QVERIFY(ComputedGeometryObject::wrap(plan, &d.document));
        d.document.commitTransaction();

        const ModelExportResult result = d.build();
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.objectCount, 1);
        const QJsonObject material =
            gltfJson(result.glb).value("materials").toArray().first().toObject();
        const QJsonArray factor =
            material.value("pbrMetallicRoughness").toObject().value("baseColorFactor").toArray();
        if (opacity > 0.0) {
            QCOMPARE(material.value("alphaMode").toString(), QStringLiteral("BLEND"));
            QCOMPARE(factor.at(0).toDouble(), 1.0);
            QVERIFY(qAbs(factor.at(3).toDouble() - 0.5) < 0.01);
        } else {
            QVERIFY(!material.contains("alphaMode"));
            QCOMPARE(factor, (QJsonArray{0, 0, 1, 1}));
        }
    }
}

void tst_ModelExporter::braces()
{
    Drawing d;
    auto *member = d.document.addObject<RigMemberObject>();
    member->label().setValue("Span");
    member->location().setValue({0, 0, 30000});
    std::vector<glm::dvec3> soup = oneTriangle();
    member->setBraceSoupLocal(soup);
    const ModelExportResult result = d.build();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(nodeNames(result.glb), QStringList{"Span braces"});
    const QJsonObject json = gltfJson(result.glb);
    QCOMPARE(json.value("accessors").toArray().at(0).toObject().value("min").toArray(),
             (QJsonArray{0, 3, 0}));
    const QJsonArray grey = json.value("materials")
                                .toArray()
                                .first()
                                .toObject()
                                .value("pbrMetallicRoughness")
                                .toObject()
                                .value("baseColorFactor")
                                .toArray();
    QVERIFY(qAbs(grey.at(0).toDouble() - 0.30499) < 1e-3); // 150/255 made linear
}

void tst_ModelExporter::modelAssets()
{
    // Pending conversions are not waited for; converted ones are placed by the world matrix.
    Drawing d;
    BalsamCache::instance()->setSynchronous(false);
    const Model3DImporter::Result pending = Model3DImporter::importModel(
        &d.document, &d.store, CubeFixture::obj(), "obj", QPointF(), "Pending", 1.0);
    QVERIFY(pending.ok);
    auto *part = qobject_cast<SceneObject3D *>(pending.root);
    part->meshPartKey().setValue("meshes/none.mesh");
    ModelExportResult result = d.build();
    QCOMPARE(result.error, kNothing);
    QCOMPARE(result.skippedCount, 1);

    part->meshPartKey().setValue(QString());
    BalsamCache::instance()->setSynchronous(true);
    result = d.build();
    BalsamCache::instance()->setSynchronous(false);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.triangleCount, 12);
    const QJsonObject accessor =
        gltfJson(result.glb).value("accessors").toArray().first().toObject();
    QCOMPARE(accessor.value("min").toArray(), (QJsonArray{-1, -1, -1}));
    QCOMPARE(accessor.value("max").toArray(), (QJsonArray{1, 1, 1}));

    result = ModelExporter::build(&d.document, d.canvas, nullptr, {});
    QCOMPARE(result.error, kNothing); // no store: model meshes are left out
}

void tst_ModelExporter::damagedNesting()
{
    Drawing d;
    auto *looping = d.document.addObject<SceneGroup>();
    SceneObject3D *inner = d.mesh("Inner");
    inner->parentGroup().setLink(looping);
    looping->children().addLink(inner);
    for (int i = 0; i < 40; ++i) {
        looping->children().addLink(looping); // a group listing itself again and again
    }

    // 70 nested groups: members below depth 64 are left out.
    SceneGroup *top = d.document.addObject<SceneGroup>();
    SceneGroup *parent = top;
    for (int depth = 1; depth <= 70; ++depth) {
        auto *group = d.document.addObject<SceneGroup>();
        group->parentGroup().setLink(parent);
        parent->children().addLink(group);
        SceneObject3D *mesh = d.mesh(QStringLiteral("depth %1").arg(depth + 1));
        mesh->parentGroup().setLink(group);
        group->children().addLink(mesh);
        parent = group;
    }
    const ModelExportResult result = d.build();
    QVERIFY(result.ok);
    QCOMPARE(result.objectCount, 2);
    const QStringList names = nodeNames(result.glb);
    QVERIFY(names.contains("Inner"));
    QVERIFY(names.contains("depth 64"));
    QVERIFY(!names.contains("depth 65"));
}

void tst_ModelExporter::progress()
{
    Drawing d;
    QStringList texts;
    QList<double> fractions;
    ModelExportOptions options;
    options.progress = [&](const QString &text, double fraction) {
        texts.append(text);
        fractions.append(fraction);
    };
    d.build(options);
    QCOMPARE(texts, (QStringList{"Collecting 3D geometry…", "Writing glTF…", "Done"}));
    QCOMPARE(fractions, (QList<double>{0.1, 0.8, 1.0}));
}

void tst_ModelExporter::file()
{
    QTemporaryDir dir;
    Drawing d;
    d.mesh("Kept");
    const QString path = dir.filePath("scene.glb");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'o'));
    }
    ModelExportResult result =
        ModelExporter::exportToFile(&d.document, d.canvas, &d.store, path, {});
    QVERIFY(result.ok);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), result.glb);

    const QString missing = dir.filePath("no-folder/scene.glb");
    result = ModelExporter::exportToFile(&d.document, d.canvas, &d.store, missing, {});
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(QStringLiteral("cannot open %1 for writing: ").arg(missing)),
             qPrintable(result.error));
    QVERIFY(!result.glb.isEmpty());
    QVERIFY(GlbMesh::parse(result.glb).ok);
}

QTEST_MAIN(tst_ModelExporter)
#include "tst_ModelExporter.moc"
