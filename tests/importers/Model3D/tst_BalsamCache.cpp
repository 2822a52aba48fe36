// Each model asset is converted once per run: in the background with one signal at the end,
// or inline in synchronous mode; a failed asset stays failed, a vanished .qml converts again,
// requestNow keeps the caller's mode, and seeded files never land outside the asset folder.
#include "CubeFixture.h"
#include "core/LifecycleTrace.h"
#include "importers/Model3D/BalsamCache.h"

#include <QSignalSpy>
#include <QUuid>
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

BalsamCache::BytesProvider bytesOf(const QByteArray &bytes, int *calls = nullptr)
{
    return [bytes, calls] {
        if (calls) {
            ++*calls;
        }
        return bytes;
    };
}

} // namespace

class tst_BalsamCache : public QObject
{
    Q_OBJECT

    BalsamCache *cache() { return BalsamCache::instance(); }

private Q_SLOTS:
    void init() { cache()->setSynchronous(false); }
    void folderName_data();
    void folderName();
    void poolSize_data();
    void poolSize();
    void noSource();
    void backgroundConversionOnce();
    void failedStaysFailed();
    void vanishedQmlConvertsAgain();
    void requestNowKeepsMode();
    void synchronousConvertsInline();
    void seed();
    void seedRefusesPathsLeavingTheFolder_data();
    void seedRefusesPathsLeavingTheFolder();
};

void tst_BalsamCache::folderName_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("folder");
    QTest::newRow("slash and colon") << "gdtf/a:b"
                                     << "gdtf_a_b";
    QTest::newRow("hyphen and accent kept") << "Zoë-7"
                                            << "Zoë-7";
    QTest::newRow("dots") << ".."
                          << "__";
}

void tst_BalsamCache::folderName()
{
    QFETCH(QString, id);
    QFETCH(QString, folder);
    QCOMPARE(BalsamCache::folderName(id), folder);
    QCOMPARE(QFileInfo(cache()->outDir(id)).fileName(), folder);
}

void tst_BalsamCache::poolSize_data()
{
    QTest::addColumn<int>("ideal");
    QTest::addColumn<int>("threads");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("two") << 2 << 1;
    QTest::newRow("three") << 3 << 1;
    QTest::newRow("eight") << 8 << 4;
    QTest::newRow("unknown") << 0 << 1;
}

void tst_BalsamCache::poolSize()
{
    QFETCH(int, ideal);
    QFETCH(int, threads);
    QCOMPARE(BalsamCache::poolSizeFor(ideal), threads);
}

void tst_BalsamCache::noSource()
{
    const qint64 before = counter("balsam.nosource");
    QCOMPARE(cache()->request(QString(), "glb", bytesOf("x")), BalsamCache::NoSource);
    QCOMPARE(counter("balsam.nosource"), before);
    QCOMPARE(cache()->request(freshId(), "glb", {}), BalsamCache::NoSource);
    QCOMPARE(cache()->request(freshId(), "glb", bytesOf({})), BalsamCache::NoSource);
    QCOMPARE(counter("balsam.nosource"), before + 2);
    QVERIFY(!cache()->hasPendingConversions());
}

void tst_BalsamCache::backgroundConversionOnce()
{
    const QString id = freshId();
    QSignalSpy converted(cache(), &BalsamCache::assetConverted);
    int calls = 0;
    const qint64 pendingHits = counter("balsam.hit.pending");
    QCOMPARE(cache()->request(id, "glb", bytesOf(CubeFixture::glb(), &calls)),
             BalsamCache::Pending);
    QCOMPARE(cache()->request(id, "glb", bytesOf(CubeFixture::glb(), &calls)),
             BalsamCache::Pending);
    QCOMPARE(calls, 1);
    QCOMPARE(counter("balsam.hit.pending"), pendingHits + 1);
    QVERIFY(cache()->isConverting(id) && cache()->hasPendingConversions());

    QVERIFY(converted.wait(20000));
    QCOMPARE(converted.count(), 1);
    QCOMPARE(converted.first().first().toString(), id);
    QVERIFY(!cache()->hasPendingConversions());
    QCOMPARE(cache()->request(id, "glb", bytesOf(CubeFixture::glb(), &calls)),
             BalsamCache::Converted);
    QCOMPARE(calls, 1);

    const QStringList keys = cache()->partKeys(id);
    QCOMPARE(keys.size(), 1);
    QVERIFY(keys.first().startsWith(QLatin1String("meshes/")));
    QVERIFY(QFileInfo::exists(cache()->partMeshPath(id, keys.first())));
    QVERIFY(cache()->partMeshPath(id, QStringLiteral("meshes/../../x.mesh")).isEmpty());
    bool found = false;
    const ModelAabb box = cache()->modelBounds(id, &found);
    QVERIFY(found && box.valid);
    QCOMPARE(box.max - box.min, QVector3D(2, 2, 2));
    QTest::qWait(50);
    QCOMPARE(converted.count(), 1);
}

void tst_BalsamCache::failedStaysFailed()
{
    const QString id = freshId();
    QSignalSpy failed(cache(), &BalsamCache::assetConversionFailed);
    QCOMPARE(cache()->request(id, "nosuchformat", bytesOf("not a model")), BalsamCache::Pending);
    QVERIFY(failed.wait(20000));
    QVERIFY(cache()->failedAssets().contains(id));
    const qint64 hits = counter("balsam.hit.failed");
    int calls = 0;
    QCOMPARE(cache()->request(id, "glb", bytesOf(CubeFixture::glb(), &calls)), BalsamCache::Failed);
    QCOMPARE(calls, 0);
    QCOMPARE(counter("balsam.hit.failed"), hits + 1);
    QVERIFY(!cache()->seed(id, {{"a.qml", "x"}}));
}

void tst_BalsamCache::vanishedQmlConvertsAgain()
{
    const QString id = freshId();
    QCOMPARE(cache()->requestNow(id, "glb", bytesOf(CubeFixture::glb())), BalsamCache::Converted);
    QVERIFY(QFile::remove(cache()->convertedQml(id)));
    QSignalSpy converted(cache(), &BalsamCache::assetConverted);
    QCOMPARE(cache()->request(id, "glb", bytesOf(CubeFixture::glb())), BalsamCache::Pending);
    QVERIFY(converted.wait(20000));
    QVERIFY(QFileInfo::exists(cache()->convertedQml(id)));
}

void tst_BalsamCache::requestNowKeepsMode()
{
    const QString pending = freshId();
    QSignalSpy converted(cache(), &BalsamCache::assetConverted);
    QCOMPARE(cache()->request(pending, "glb", bytesOf(CubeFixture::glb())), BalsamCache::Pending);
    int calls = 0;
    QCOMPARE(cache()->requestNow(pending, "glb", bytesOf(CubeFixture::glb(), &calls)),
             BalsamCache::Pending);
    QCOMPARE(calls, 0);
    QVERIFY(converted.wait(20000));

    for (bool synchronous : {false, true}) {
        cache()->setSynchronous(synchronous);
        QCOMPARE(cache()->requestNow(freshId(), "glb", bytesOf(CubeFixture::glb())),
                 BalsamCache::Converted);
        QCOMPARE(cache()->isSynchronous(), synchronous);
    }
}

void tst_BalsamCache::synchronousConvertsInline()
{
    cache()->setSynchronous(true);
    QSignalSpy converted(cache(), &BalsamCache::assetConverted);
    QSignalSpy failed(cache(), &BalsamCache::assetConversionFailed);
    const QString id = freshId();
    const qint64 conversions = counter("balsam.convert");
    QCOMPARE(cache()->request(id, "", bytesOf(CubeFixture::glb())), BalsamCache::Converted);
    QCOMPARE(counter("balsam.convert"), conversions + 1);
    const QString bad = freshId();
    QCOMPARE(cache()->request(bad, "nosuchformat", bytesOf("x")), BalsamCache::Failed);
    QVERIFY(cache()->failedAssets().contains(bad));
    QCoreApplication::processEvents();
    QCOMPARE(converted.count() + failed.count(), 0);
    QVERIFY(cache()->modelBounds(id).valid);
}

void tst_BalsamCache::seed()
{
    const QString noQml = freshId();
    QVERIFY(!cache()->seed(noQml, {{"meshes/a.mesh", "m"}}));
    QVERIFY(QFileInfo::exists(cache()->outDir(noQml) + QStringLiteral("/meshes/a.mesh")));
    QVERIFY(cache()->convertedQml(noQml).isEmpty());

    const QString id = freshId();
    const qint64 seeds = counter("balsam.seed");
    QVERIFY(cache()->seed(
        id,
        {{"Part.qml", "q"}, {"meshes/b.mesh", "m"}, {"meshes/a.mesh", "m"}, {"maps/t.png", "p"}}));
    QCOMPARE(counter("balsam.seed"), seeds + 1);
    QCOMPARE(cache()->convertedQml(id), cache()->outDir(id) + QStringLiteral("/Part.qml"));
    QCOMPARE(cache()->partKeys(id), QStringList({"meshes/a.mesh", "meshes/b.mesh"}));
    QCOMPARE(cache()->request(id, "glb", {}), BalsamCache::Converted);
    QVERIFY(cache()->seed(id, {{"Other.qml", "q"}})); // already converted: nothing written
    QVERIFY(!QFileInfo::exists(cache()->outDir(id) + QStringLiteral("/Other.qml")));

    const QString withoutMeshes = freshId();
    QVERIFY(cache()->seed(withoutMeshes, {{"Only.qml", "q"}}));
    QVERIFY(cache()->partKeys(withoutMeshes).isEmpty());
}

void tst_BalsamCache::seedRefusesPathsLeavingTheFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("parent") << "../escaped.qml";
    QTest::newRow("inner parent") << "meshes/../../escaped.qml";
    QTest::newRow("absolute") << "/tmp/escaped.qml";
    QTest::newRow("backslash") << "meshes\\..\\..\\escaped.qml";
}

void tst_BalsamCache::seedRefusesPathsLeavingTheFolder()
{
    QFETCH(QString, path);
    const QString id = freshId();
    const QString folder = cache()->outDir(id);
    const QString outside = QFileInfo(folder).absolutePath() + QStringLiteral("/escaped.qml");
    QVERIFY(!cache()->seed(id, {{"Good.qml", "q"}, {path, "evil"}}));
    QVERIFY(!QFileInfo::exists(outside));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Good.qml")));
    QVERIFY(cache()->convertedQml(id).isEmpty());
}

QTEST_MAIN(tst_BalsamCache)
#include "tst_BalsamCache.moc"
