// Soups are built once per asset and mesh: GLB models straight from the GLB reader off the
// GUI thread, everything else from converted mesh files; callers get null until a soup is
// ready and then one soupReady per asset; failed stays failed, clear() drops running jobs'
// results and removeAsset() touches only its own asset.
#include "CubeFixture.h"
#include "core/LifecycleTrace.h"
#include "importers/Model3D/BalsamCache.h"
#include "importers/Model3D/MeshSoupCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUuid>
#include <QtEndian>
#include <QtTest>

using namespace Tavrin;

namespace {

QString freshId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

qint64 counter(const char *name)
{
    return lifecycle::counterSnapshot().value(QLatin1String(name)).count;
}

MeshSoupCache::BytesProvider bytesOf(const QByteArray &bytes)
{
    return [bytes] { return bytes; };
}

// The cube as glTF text with its buffer embedded: the GLB reader refuses it, the conversion
// reads it.
QByteArray gltfTextCube()
{
    const QByteArray glb = CubeFixture::glb();
    const quint32 jsonLength = qFromLittleEndian<quint32>(glb.constData() + 12);
    const QByteArray bin = glb.mid(20 + jsonLength + 8);
    QJsonObject root = QJsonDocument::fromJson(glb.mid(20, jsonLength)).object();
    QJsonArray buffers = root.value("buffers").toArray();
    QJsonObject buffer = buffers.first().toObject();
    buffer.insert("uri",
                  QString::fromLatin1("data:application/octet-stream;base64," + bin.toBase64()));
    buffers.replace(0, buffer);
    root.insert("buffers", buffers);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Lets finished background GLB jobs deliver their queued completion.
void settleGlbJobs()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class tst_MeshSoupCache : public QObject
{
    Q_OBJECT

    MeshSoupCache *soups() { return MeshSoupCache::instance(); }
    BalsamCache *conversions() { return BalsamCache::instance(); }

private Q_SLOTS:
    void initTestCase() { qputenv("TAVRIN_PLACEMENT_DIAG", "1"); }
    void init() { conversions()->setSynchronous(false); }
    void emptyIdLeavesNoEntry();
    void glbInBackground();
    void glbSynchronous();
    void pathByFormatAndMesh();
    void readerRefusalFallsBackToConversion();
    void clearDropsRunningJob();
    void removeAssetKeepsLongerIds();
    void waitingKeysAnnounceOnce();
    void failedConversionFailsSilently();
};

void tst_MeshSoupCache::emptyIdLeavesNoEntry()
{
    const int entries = soups()->memoryStats().entryCount;
    QVERIFY(!soups()->soupFor(QString(), "glb", QString(), bytesOf(CubeFixture::glb())));
    QCOMPARE(soups()->memoryStats().entryCount, entries);
}

void tst_MeshSoupCache::glbInBackground()
{
    const QString id = freshId();
    QSignalSpy ready(soups(), &MeshSoupCache::soupReady);
    QVERIFY(!soups()->soupFor(id, "glb", QString(), bytesOf(CubeFixture::glb())));
    QVERIFY(soups()->isPending(id, QString()) && soups()->hasPendingWork());
    const qint64 pendingHits = counter("meshsoup.hit.pending");
    QVERIFY(!soups()->soupFor(id, "glb", QString(), bytesOf(CubeFixture::glb())));
    QCOMPARE(counter("meshsoup.hit.pending"), pendingHits + 1);

    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.first().first().toString(), id);
    const qint64 hits = counter("meshsoup.hit");
    const MeshSoupCache::Soup soup = soups()->soupFor(id, "glb", QString(), {});
    QVERIFY(soup);
    QCOMPARE(soup->size(), std::size_t(36));
    QCOMPARE(counter("meshsoup.hit"), hits + 1);
    QVERIFY(conversions()->convertedQml(id).isEmpty()); // read directly, never converted
}

void tst_MeshSoupCache::glbSynchronous()
{
    conversions()->setSynchronous(true);
    const qint64 triangles = counter("meshsoup.triangles");
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("stage=soup .* cache=glb-miss .*"
                                                       "triangles=12$"));
    const MeshSoupCache::Soup soup =
        soups()->soupFor(freshId(), "GLTF", QString(), bytesOf(CubeFixture::glb()));
    QVERIFY(soup);
    QCOMPARE(soup->size(), std::size_t(36));
    QCOMPARE(counter("meshsoup.triangles"), triangles + 12);
}

void tst_MeshSoupCache::pathByFormatAndMesh()
{
    // A named part always comes from the conversion, even of a GLB.
    const QString id = freshId();
    QSignalSpy ready(soups(), &MeshSoupCache::soupReady);
    QVERIFY(
        !soups()->soupFor(id, "glb", QStringLiteral("meshes/x.mesh"), bytesOf(CubeFixture::glb())));
    QVERIFY(conversions()->isConverting(id));
    QVERIFY(soups()->isAssetPending(id));
    QSignalSpy converted(conversions(), &BalsamCache::assetConverted);
    QVERIFY(converted.wait(20000));
    QCOMPARE(ready.count(), 0); // that part does not exist: failed, nothing announced
    QVERIFY(!soups()->isAssetPending(id));
    QVERIFY(!soups()->soupFor(id, "glb", QStringLiteral("meshes/x.mesh"), {}));
}

void tst_MeshSoupCache::readerRefusalFallsBackToConversion()
{
    const QString id = freshId();
    QCOMPARE(conversions()->requestNow(id, "gltf", bytesOf(gltfTextCube())),
             BalsamCache::Converted);
    QSignalSpy ready(soups(), &MeshSoupCache::soupReady);
    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression("stage=soup asset=" + id + " cache=mesh-fallback"));
    QVERIFY(!soups()->soupFor(id, "gltf", QString(), bytesOf(gltfTextCube())));
    QVERIFY(ready.wait(10000));
    const MeshSoupCache::Soup soup = soups()->soupFor(id, "gltf", QString(), {});
    QVERIFY(soup);
    QCOMPARE(soup->size(), std::size_t(36));
    QVERIFY(!soups()->hasPendingWork());
}

void tst_MeshSoupCache::clearDropsRunningJob()
{
    const QString id = freshId();
    QSignalSpy ready(soups(), &MeshSoupCache::soupReady);
    QVERIFY(!soups()->soupFor(id, "glb", QString(), bytesOf(CubeFixture::glb())));
    soups()->clear();
    QVERIFY(!soups()->hasPendingWork());
    settleGlbJobs();
    QCOMPARE(ready.count(), 0);
    QCOMPARE(soups()->memoryStats().entryCount, 0);
    QVERIFY(!soups()->soupFor(id, "glb", QString(), bytesOf(CubeFixture::glb())));
    QVERIFY(soups()->isPending(id, QString()));
    settleGlbJobs();
    QCOMPARE(ready.count(), 1);
}

void tst_MeshSoupCache::removeAssetKeepsLongerIds()
{
    conversions()->setSynchronous(true);
    const QString id = freshId();
    const QString longer = id + QStringLiteral("x");
    QVERIFY(soups()->soupFor(id, "glb", QString(), bytesOf(CubeFixture::glb())));
    QVERIFY(soups()->soupFor(longer, "glb", QString(), bytesOf(CubeFixture::glb())));
    const MeshSoupCache::MemoryStats before = soups()->memoryStats();
    soups()->removeAsset(id);
    QCOMPARE(soups()->memoryStats().entryCount, before.entryCount - 1);
    QVERIFY(soups()->soupFor(longer, "glb", QString(), {}));
    QVERIFY(!soups()->soupFor(id, "glb", QString(), {})); // gone, and no source to rebuild
}

void tst_MeshSoupCache::waitingKeysAnnounceOnce()
{
    const QString id = freshId();
    QSignalSpy ready(soups(), &MeshSoupCache::soupReady);
    QSignalSpy converted(conversions(), &BalsamCache::assetConverted);
    for (const QString &mesh : {QString(), QStringLiteral("meshes/none.mesh"), QString()}) {
        QVERIFY(!soups()->soupFor(id, "obj", mesh, bytesOf(CubeFixture::obj())));
    }
    QVERIFY(!soups()->soupFor(id, "obj", QStringLiteral("meshes/other.mesh"),
                              bytesOf(CubeFixture::obj())));
    QVERIFY(converted.wait(20000));
    QCOMPARE(ready.count(), 1);
    const MeshSoupCache::Soup soup = soups()->soupFor(id, "obj", QString(), {});
    QVERIFY(soup);
    QCOMPARE(soup->size(), std::size_t(36));
    QTest::qWait(50);
    QCOMPARE(ready.count(), 1);
}

void tst_MeshSoupCache::failedConversionFailsSilently()
{
    const QString id = freshId();
    QSignalSpy ready(soups(), &MeshSoupCache::soupReady);
    QSignalSpy failed(conversions(), &BalsamCache::assetConversionFailed);
    QVERIFY(!soups()->soupFor(id, "nosuchformat", QString(), bytesOf("junk")));
    QVERIFY(failed.wait(20000));
    QCOMPARE(ready.count(), 0);
    const qint64 failedHits = counter("meshsoup.hit.failed");
    QVERIFY(!soups()->soupFor(id, "nosuchformat", QString(), bytesOf("junk")));
    QCOMPARE(counter("meshsoup.hit.failed"), failedHits + 1);
}

QTEST_MAIN(tst_MeshSoupCache)
#include "tst_MeshSoupCache.moc"
