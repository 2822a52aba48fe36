// An OBJ model survives the whole road: imported into a document (converted to GLB and
// stored), exported as a scene GLB that the GLB reader reads as the same 12 triangles with the
// same extent, and saved in a document file that passes the program's --store-roundtrip.
#include "CubeFixture.h"
#include "core/Document.h"
#include "importers/Model3D/BalsamCache.h"
#include "importers/Model3D/GlbMesh.h"
#include "importers/Model3D/Model3DImporter.h"
#include "importers/Model3D/ModelExporter.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/SceneObjectTypes.h"
#include "storage/DocumentStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;

class tst_ModelRoundtrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerSceneDataTypes();
        registerSceneObjectTypes();
        registerPrimitiveTypes();
        registerSceneObjectSystems();
        BalsamCache::instance()->setSynchronous(true); // as the headless modes run
    }

    void objCube()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cube.tavrin"));
        Document document;
        DocumentStore store;
        QVERIFY2(store.open(path), qPrintable(store.lastError()));
        auto *canvas = document.addObject<GeneralSceneDescription>();
        document.setActiveContainer(canvas);

        const Model3DImporter::Result imported =
            Model3DImporter::importModel(&document, &store, CubeFixture::obj(), "obj",
                                         QPointF(5000, -3000), QStringLiteral("Cube"), 1.0);
        QVERIFY2(imported.ok, qPrintable(imported.error));

        const ModelExportResult exported = ModelExporter::build(&document, canvas, &store, {});
        QVERIFY2(exported.ok, qPrintable(exported.error));
        QCOMPARE(exported.objectCount, 1);
        const GlbMeshData read = GlbMesh::parse(exported.glb);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.indices.size(), std::size_t(36));
        QCOMPARE(read.boundsMax - read.boundsMin, QVector3D(2, 2, 2));
        // Placed with its centre on the point: file x and z are the plan x and y.
        const QVector3D centre = (read.boundsMax + read.boundsMin) / 2;
        QVERIFY(centre.distanceToPoint(QVector3D(0.5f, 0.0f, -0.3f)) < 1e-5f);

        QVERIFY2(store.save(&document), qPrintable(store.lastError()));
        store.close();
        QProcess process;
        process.start(QStringLiteral(TAVRIN_BINARY), {QStringLiteral("--store-roundtrip"), path});
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(output + QString::fromUtf8(process.readAllStandardError())));
        QVERIFY2(output.contains(QLatin1String("store-roundtrip: OK")), qPrintable(output));
    }
};

QTEST_MAIN(tst_ModelRoundtrip)
#include "tst_ModelRoundtrip.moc"
