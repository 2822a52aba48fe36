// Both converters turn a GLB cube into Qt Quick 3D files without a display: one .qml, mesh
// files that read back as the cube's 12 triangles with its extent. The real balsam tool runs
// here with QT_QPA_PLATFORM unset, which it survives only because the converter starts it
// offscreen.
#include "CubeFixture.h"
#include "importers/Model3D/BalsamConverter.h"
#include "importers/Model3D/InProcessConverter.h"
#include "importers/Model3D/MeshAssetTriangles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <glm/common.hpp>

using namespace Tavrin;

class tst_InProcessConverter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qunsetenv("TAVRIN_BALSAM_PATH");
        qunsetenv("QT_QPA_PLATFORM"); // this process is up; only the child sees it unset
    }

    void cube_data()
    {
        QTest::addColumn<bool>("inProcess");
        QTest::newRow("in-process") << true;
        QTest::newRow("balsam tool") << false;
    }

    void cube()
    {
        QFETCH(bool, inProcess);
        if (!inProcess && BalsamConverter::executablePath().isEmpty()) {
            QSKIP("no balsam tool on this machine");
        }
        const QString dir = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        const ModelConversionResult result =
            inProcess ? InProcessConverter::convert(CubeFixture::glb(), "glb", dir)
                      : BalsamConverter::convert(CubeFixture::glb(), "glb", dir);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(QFileInfo(result.qmlPath).isAbsolute() && QFileInfo::exists(result.qmlPath));
        QVERIFY(!result.meshFiles.isEmpty());

        std::vector<glm::dvec3> points;
        for (const QString &mesh : result.meshFiles) {
            QVERIFY(mesh.startsWith(QLatin1String("meshes/")));
            QString error;
            const std::vector<glm::dvec3> part =
                MeshAssetTriangles::loadMeshFile(QDir(dir).filePath(mesh), &error);
            QVERIFY2(!part.empty(), qPrintable(error));
            points.insert(points.end(), part.begin(), part.end());
        }
        QCOMPARE(points.size(), std::size_t(36));
        glm::dvec3 lo(1e9);
        glm::dvec3 hi(-1e9);
        for (const glm::dvec3 &p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        QCOMPARE(hi - lo, glm::dvec3(2.0, 2.0, 2.0));
    }
};

QTEST_MAIN(tst_InProcessConverter)
#include "tst_InProcessConverter.moc"
