// Protects the canvas record store and tile baking: how touch files changes, how records bake
// into tiles and the translucent pool, and that incremental frames leave exactly the state a
// full rebuild produces. Runs on the Null QRhi backend.
#include "gui/canvas/PathTessellator.h"
#include "gui/canvas/Scene2DRenderer.h"

#include <QRandomGenerator>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhinull_p.h>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include <unistd.h>

using namespace Tavrin;

namespace {

struct NullTarget
{
    NullTarget()
    {
        QRhiNullInitParams params;
        rhi.reset(QRhi::create(QRhi::Null, &params));
        texture.reset(rhi->newTexture(QRhiTexture::RGBA8, QSize(256, 256), 1,
                                      QRhiTexture::RenderTarget));
        texture->create();
        depthStencil.reset(
            rhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, QSize(256, 256), 1));
        depthStencil->create();
        QRhiTextureRenderTargetDescription desc{QRhiColorAttachment(texture.get())};
        desc.setDepthStencilBuffer(depthStencil.get());
        target.reset(rhi->newTextureRenderTarget(desc));
        pass.reset(target->newCompatibleRenderPassDescriptor());
        target->setRenderPassDescriptor(pass.get());
        target->create();
    }

    std::unique_ptr<QRhi> rhi;
    std::unique_ptr<QRhiTexture> texture;
    std::unique_ptr<QRhiRenderBuffer> depthStencil;
    std::unique_ptr<QRhiTextureRenderTarget> target;
    std::unique_ptr<QRhiRenderPassDescriptor> pass;
};

// Owns the renderer after the target so its GPU objects go before the QRhi.
struct Fixture
{
    Fixture() { renderer.initialize(null.rhi.get(), null.pass.get(), 1); }
    ~Fixture() { renderer.releaseResources(); }

    // One frame's tile work with nothing deferred.
    void rebuild(double dpr = 1.0)
    {
        QRhiCommandBuffer *cb = nullptr;
        null.rhi->beginOffscreenFrame(&cb);
        QRhiResourceUpdateBatch *batch = null.rhi->nextResourceUpdateBatch();
        renderer.rebuildTiles(cb, batch, dpr, QRectF());
        cb->resourceUpdate(batch);
        null.rhi->endOffscreenFrame();
    }

    void frame(const CanvasCamera &camera)
    {
        QRhiCommandBuffer *cb = nullptr;
        null.rhi->beginOffscreenFrame(&cb);
        renderer.render(cb, null.target.get(), camera, Qt::black, QSize(256, 256), 1.0);
        null.rhi->endOffscreenFrame();
    }

    Renderable2D *add(const QRectF &rect, QColor fill, QColor stroke = QColor(),
                      double stack = 0)
    {
        Renderable2D *r = renderer.renderable(UniqueId(), true);
        QPainterPath path;
        path.addRect(rect);
        r->setWorldPath(path);
        if (fill.isValid()) {
            r->fillKind = 1;
            r->fillColour = fill;
        }
        if (stroke.isValid()) {
            r->strokeOn = true;
            r->strokeColour = stroke;
        }
        r->stackValue = stack;
        renderer.touch(r->id);
        return r;
    }

    NullTarget null;
    Scene2DRenderer renderer;
};

// Everything a frame derives from the records, keyed so that two states can be compared.
// Vertex offsets inside opaque tile buffers are left out: restacking never re-bakes, so they
// legitimately depend on history; the GPU tests compare the drawn pixels instead. Opaque fill
// vertex counts are left out too: a moved record's evicted fill is re-triangulated from its
// moved path, which may drop a duplicate closing vertex that the moved mesh still has.
QStringList snapshot(const Scene2DRenderer &r)
{
    QStringList lines;
    for (const Renderable2D *rec : r.rankSet()) {
        QString line = rec->id.toString()
            + QStringLiteral(" key=%1 fill=%2/%3 op=%4 stroke=%5/%6 op=%7 hash=%8/%9 depth=%10")
                  .arg(rec->tileKey)
                  .arg(rec->tileFillFirst >= 0)
                  .arg(rec->fillOpaque ? rec->tileFillCount > 0 : rec->tileFillCount)
                  .arg(rec->fillOpaque)
                  .arg(rec->tileStrokeFirst >= 0)
                  .arg(rec->tileStrokeCount)
                  .arg(rec->strokeOpaque)
                  .arg(rec->fillOpaque ? 0 : rec->fillIndexHash)
                  .arg(rec->strokeIndexHash)
                  .arg(rec->depth);
        if (rec->poolFillFirst >= 0) {
            line += QStringLiteral(" poolFill=")
                + QString::fromLatin1(QByteArray(
                      reinterpret_cast<const char *>(r.fillPool().constData() + rec->poolFillFirst),
                      rec->poolFillCount * 16).toHex());
        }
        if (rec->poolStrokeFirst >= 0) {
            line += QStringLiteral(" poolStroke=")
                + QString::fromLatin1(
                      QByteArray(reinterpret_cast<const char *>(r.strokePool().constData()
                                                                + rec->poolStrokeFirst),
                                 rec->poolStrokeCount * 36)
                          .toHex());
        }
        lines.append(line);
    }
    auto tileLine = [](qint64 key, const Scene2DRenderer::Tile &tile) {
        QStringList pooled, individual;
        for (const Renderable2D *rec : tile.pooled) {
            pooled.append(rec->id.toString());
        }
        for (const Renderable2D *rec : tile.individual) {
            individual.append(rec->id.toString());
        }
        pooled.sort();
        individual.sort();
        return QStringLiteral("tile %1 fill=%2 stroke=%3 pooled=%4 individual=%5")
            .arg(key)
            .arg(tile.fillIndexCount > 0)
            .arg(tile.strokeIndexCount)
            .arg(pooled.join(u','), individual.join(u','));
    };
    for (auto it = r.tiles().cbegin(); it != r.tiles().cend(); ++it) {
        lines.append(tileLine(it.key(), it.value()));
    }
    lines.append(tileLine(Scene2DRenderer::k_oversizeKey, r.oversizeTile()));
    for (auto it = r.tileMembership().cbegin(); it != r.tileMembership().cend(); ++it) {
        QStringList members;
        for (const Renderable2D *rec : it.value()) {
            members.append(rec->id.toString());
        }
        members.sort();
        lines.append(QStringLiteral("members %1 %2").arg(it.key()).arg(members.join(u',')));
    }
    lines.sort();
    return lines;
}

} // namespace

class tst_Scene2DRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tileKeys_data();
    void tileKeys();
    void growingPastTileGoesOversize();
    void patchListIsBounded();
    void bakeClassification_data();
    void bakeClassification();
    void poolReuseAndWaste();
    void rerankSingleRecord();
    void restackEqualValuesOnly();
    void liftLifecycle();
    void incrementalEqualsFullRebuild();
    void poolBufferGrowth();
    void pipelineSizes_data();
    void pipelineSizes();
    void indexHash();
    void textureUpload();
    void directRecords();
    void memPhaseTraces();
};

void tst_Scene2DRenderer::initTestCase()
{
    // Read once per process; the lifecycle lines stay silent except where a test reads them.
    qputenv("TAVRIN_MEM_PHASES", "1");
    QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=false"));
}

void tst_Scene2DRenderer::tileKeys_data()
{
    const double T = 16000;
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<qint64>("key");
    QTest::newRow("exactly T wide") << QRectF(0, 0, T, 10) << Scene2DRenderer::gridKey(0, 0);
    QTest::newRow("T + epsilon") << QRectF(0, 0, T + 1e-6, 10) << Scene2DRenderer::k_oversizeKey;
    QTest::newRow("negative low word") << QRectF(40000, -100, 10, 10)
                                       << qint64(0x00000002FFFFFFFFLL);
    QTest::newRow("negative high word") << QRectF(-100, 40000, 10, 10)
                                        << qint64(0xFFFFFFFF00000002ULL);
    QTest::newRow("NaN") << QRectF(std::nan(""), 0, 10, 10) << Scene2DRenderer::k_oversizeKey;
    QTest::newRow("infinite") << QRectF(std::numeric_limits<double>::infinity(), 0, 10, 10)
                              << Scene2DRenderer::k_oversizeKey;
    QTest::newRow("beyond 32-bit cells") << QRectF(1e300, 0, 10, 10)
                                         << Scene2DRenderer::k_oversizeKey;
}

void tst_Scene2DRenderer::tileKeys()
{
    QFETCH(QRectF, bounds);
    QFETCH(qint64, key);
    Renderable2D record{UniqueId()};
    record.bounds = bounds;
    QCOMPARE(Scene2DRenderer::tileKeyFor(record, 16000), key);
}

void tst_Scene2DRenderer::growingPastTileGoesOversize()
{
    Fixture f;
    Renderable2D *r = f.add(QRectF(0, 0, 100, 100), Qt::red);
    f.rebuild();
    QCOMPARE(f.renderer.tileSize(), 16000.0);
    const qint64 oldKey = r->tileKey;
    QPainterPath big;
    big.addRect(0, 0, 20000, 100);
    r->setWorldPath(big);
    f.renderer.touch(r->id);
    QVERIFY(f.renderer.dirtyTiles().contains(oldKey));
    QVERIFY(f.renderer.oversizeDirty());
    QCOMPARE(r->tileKey, Scene2DRenderer::k_oversizeKey);
    f.rebuild();
    QVERIFY(f.renderer.oversizeTile().fillIndexCount > 0);
    QVERIFY(!f.renderer.tiles().contains(oldKey)); // the emptied tile is dropped
    QVERIFY(f.renderer.isSettled());
}

void tst_Scene2DRenderer::patchListIsBounded()
{
    Fixture f;
    QList<Renderable2D *> records;
    f.renderer.beginBulkIndex();
    for (int i = 0; i < 5000; ++i) {
        records.append(f.add(QRectF(i % 100 * 10, i / 100 * 10, 5, 5), Qt::blue));
    }
    f.renderer.endBulkIndex();
    f.rebuild();
    QCOMPARE(f.renderer.tiles().size(), 1);
    for (Renderable2D *r : records) {
        r->fillColour = Qt::green; // same layout: a patch candidate
        f.renderer.touch(r->id);
    }
    QCOMPARE(int(f.renderer.patchList().size()), 5000 / 4);
    QCOMPARE(f.renderer.dirtyTiles().size(), 1);
}

void tst_Scene2DRenderer::bakeClassification_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<double>("fillOpacity");
    QTest::addColumn<QColor>("stroke");
    QTest::addColumn<bool>("fillInTile");
    QTest::addColumn<bool>("strokeInTile");
    QTest::addColumn<bool>("pooled");
    QTest::newRow("alpha 254 pooled") << QColor(255, 0, 0, 254) << 1.0 << QColor() << false
                                      << false << true;
    QTest::newRow("fill opacity 0.999 opaque") << QColor(255, 0, 0) << 0.999 << QColor() << true
                                               << false << false;
    QTest::newRow("opaque fill, translucent stroke")
        << QColor(255, 0, 0) << 1.0 << QColor(0, 0, 255, 100) << true << false << true;
    QTest::newRow("both opaque") << QColor(255, 0, 0) << 1.0 << QColor(0, 0, 255) << true << true
                                 << false;
}

void tst_Scene2DRenderer::bakeClassification()
{
    QFETCH(QColor, fill);
    QFETCH(double, fillOpacity);
    QFETCH(QColor, stroke);
    QFETCH(bool, fillInTile);
    QFETCH(bool, strokeInTile);
    QFETCH(bool, pooled);
    Fixture f;
    Renderable2D *r = f.add(QRectF(0, 0, 100, 100), fill, stroke);
    r->fillOpacity = fillOpacity;
    f.renderer.touch(r->id);
    f.rebuild();
    const Scene2DRenderer::Tile &tile = f.renderer.tiles().value(r->tileKey);
    QCOMPARE(tile.fillIndexCount > 0, fillInTile);
    QCOMPARE(tile.strokeIndexCount > 0, strokeInTile);
    QCOMPARE(tile.pooled.contains(r), pooled);
    QCOMPARE(r->fillOpaque, fillInTile);
    QCOMPARE(r->poolFillFirst >= 0, !fillInTile);
    QCOMPARE(r->poolStrokeFirst >= 0, stroke.isValid() && !strokeInTile);
    if (fillInTile) {
        QVERIFY(r->solidFillEvicted); // baked opaque fills free their CPU mesh
    }
}

void tst_Scene2DRenderer::poolReuseAndWaste()
{
    Fixture f;
    Renderable2D *r = f.add(QRectF(0, 0, 100, 100), QColor(255, 0, 0, 100));
    f.rebuild();
    const qint32 first = r->poolFillFirst;
    QVERIFY(first >= 0);
    // Same vertex count: re-baked in place, no waste.
    r->fillColour = QColor(0, 255, 0, 100);
    f.renderer.touch(r->id);
    f.rebuild();
    QCOMPARE(r->poolFillFirst, first);
    QCOMPARE(f.renderer.fillPoolWaste(), 0);
    // Another layout: the range moves to the end and the old one becomes waste.
    QPainterPath star;
    star.moveTo(0, 0);
    star.lineTo(100, 0);
    star.lineTo(50, 20);
    star.lineTo(100, 100);
    star.lineTo(50, 80);
    star.lineTo(0, 100);
    star.closeSubpath();
    const qint32 oldCount = r->poolFillCount;
    r->setWorldPath(star);
    QVERIFY(PathTessellator::tessellateFillSolid(star).vertices.size() / 2 != oldCount);
    f.renderer.touch(r->id);
    f.rebuild();
    QVERIFY(r->poolFillFirst > first);
    QCOMPARE(f.renderer.fillPoolWaste(), oldCount);
    // Releasing a record without pool ranges changes nothing, not even the generation.
    Renderable2D *opaque = f.add(QRectF(0, 0, 10, 10), Qt::red);
    f.rebuild();
    const quint64 generation = f.renderer.generation();
    f.renderer.releaseTransPool(*opaque);
    QCOMPARE(f.renderer.generation(), generation);
}

void tst_Scene2DRenderer::rerankSingleRecord()
{
    Fixture f;
    Renderable2D *r = f.add(QRectF(0, 0, 10, 10), Qt::red);
    f.rebuild();
    QCOMPARE(r->depth, 0.5f);
    QCOMPARE(f.renderer.depthTable()[size_t(2 * r->slot)], 0.5f);
    QCOMPARE(f.renderer.depthTable()[size_t(2 * r->slot + 1)], 0.9f);
}

void tst_Scene2DRenderer::restackEqualValuesOnly()
{
    Fixture f;
    Renderable2D *a = f.add(QRectF(0, 0, 10, 10), Qt::red, QColor(), 1);
    Renderable2D *b = f.add(QRectF(0, 0, 10, 10), Qt::red, QColor(), 2);
    f.rebuild();
    QVERIFY(!f.renderer.restackInPainterOrder({b->id, a->id})); // different values
    Renderable2D *c = f.add(QRectF(0, 0, 10, 10), Qt::red, QColor(), 2);
    f.rebuild();
    QVERIFY(f.renderer.restackInPainterOrder({c->id, b->id}));
    QVERIFY(b->sequence > c->sequence);
    f.rebuild();
    QVERIFY(b->depth < c->depth); // b now draws above c
}

void tst_Scene2DRenderer::liftLifecycle()
{
    Fixture f;
    Renderable2D *opaque = f.add(QRectF(0, 0, 100, 100), Qt::red, Qt::black);
    Renderable2D *translucent = f.add(QRectF(200, 0, 100, 100), QColor(0, 0, 255, 100));
    QVERIFY(!f.renderer.liftSelection({opaque->id})); // no tiles yet
    f.rebuild();
    // Lift and end before any frame: nothing is erased, no tile dirtied.
    QVERIFY(f.renderer.liftSelection({opaque->id, UniqueId()}));
    f.renderer.endLift();
    QVERIFY(f.renderer.dirtyTiles().isEmpty());
    QVERIFY(f.renderer.liftSelection({opaque->id, translucent->id}));
    f.rebuild();
    QVERIFY(f.renderer.liftActive());
    QVERIFY(opaque->lifted && translucent->lifted);
    QVERIFY(f.renderer.liftTile().fillIndexCount > 0);
    QVERIFY(f.renderer.liftTile().strokeIndexCount > 0);
    QCOMPARE(translucent->poolFillFirst, -1); // not drawn while lifted
    f.renderer.endLift();
    QVERIFY(f.renderer.dirtyTiles().contains(opaque->tileKey));
    f.rebuild();
    QVERIFY(!opaque->lifted);
    QVERIFY(opaque->tileFillCount > 0);
    QVERIFY(translucent->poolFillFirst >= 0);
    // Removing a record during a drag ends the lift.
    QVERIFY(f.renderer.liftSelection({opaque->id}));
    f.rebuild();
    f.renderer.remove(translucent->id);
    QVERIFY(!f.renderer.liftActive());
    QVERIFY(!opaque->lifted);
}

void tst_Scene2DRenderer::incrementalEqualsFullRebuild()
{
    Fixture f;
    QRandomGenerator rng(4242);
    QList<UniqueId> ids;
    auto randomRect = [&rng] {
        const double size = rng.bounded(10) == 0 ? 17000 + rng.bounded(3000.0) : rng.bounded(400.0);
        return QRectF(rng.bounded(60000.0) - 30000, rng.bounded(60000.0) - 30000, size + 1,
                      rng.bounded(400.0) + 1);
    };
    auto randomColour = [&rng] {
        return QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256),
                      rng.bounded(3) == 0 ? 120 : 255);
    };
    for (int i = 0; i < 300; ++i) {
        ids.append(f.add(randomRect(), randomColour(), rng.bounded(2) ? randomColour() : QColor(),
                         rng.bounded(50))
                       ->id);
    }
    f.rebuild();
    for (int round = 0; round < 25; ++round) {
        for (int op = 0; op < 20; ++op) {
            const UniqueId id = ids[rng.bounded(int(ids.size()))];
            Renderable2D *r = f.renderer.renderable(id, false);
            switch (rng.bounded(9)) {
            case 0: { // move, maybe across tiles or into the oversize tile
                QPainterPath path;
                path.addRect(randomRect());
                r->setWorldPath(path);
                f.renderer.touch(id);
                break;
            }
            case 1:
                f.renderer.transformRenderables(
                    {id}, QTransform::fromTranslate(rng.bounded(2000.0) - 1000, rng.bounded(50.0)));
                break;
            case 2:
                r->fillColour = randomColour();
                f.renderer.touch(id);
                break;
            case 3:
                r->strokeOn = !r->strokeOn;
                r->strokeColour = randomColour();
                r->meshDirty = true;
                f.renderer.touch(id);
                break;
            case 4:
                r->stackValue = rng.bounded(50);
                f.renderer.touch(id);
                break;
            case 5:
                r->visible = !r->visible;
                f.renderer.touch(id);
                break;
            case 6:
                f.renderer.remove(id);
                ids.removeOne(id);
                ids.append(f.add(randomRect(), randomColour(), QColor(), rng.bounded(50))->id);
                break;
            case 7:
                f.renderer.restackInPainterOrder({id, ids[rng.bounded(int(ids.size()))]});
                break;
            default:
                r->opacity = rng.bounded(2) ? 1.0 : 0.5;
                f.renderer.touch(id);
                break;
            }
        }
        f.rebuild();
        f.rebuild(); // tiles marked dirty by the in-place step are re-baked here
        QVERIFY(f.renderer.isSettled());
        const QStringList incremental = snapshot(f.renderer);
        f.renderer.requestFullRebuild();
        f.rebuild();
        const QStringList full = snapshot(f.renderer);
        if (incremental != full) {
            for (qsizetype i = 0; i < std::min(incremental.size(), full.size()); ++i) {
                if (incremental[i] != full[i]) {
                    qWarning() << "round" << round << "\n" << incremental[i].left(300) << "\n"
                               << full[i].left(300);
                    break;
                }
            }
        }
        QCOMPARE(incremental, full);
    }
}

void tst_Scene2DRenderer::poolBufferGrowth()
{
    Fixture f;
    Renderable2D *r = f.add(QRectF(0, 0, 10, 10), QColor(255, 0, 0, 100));
    CanvasCamera camera;
    camera.viewportSize = QSizeF(256, 256);
    camera.center = QPointF(5, 5);
    f.frame(camera);
    QCOMPARE(f.renderer.fillPoolBufferCapacity(), 4096);
    QVERIFY(f.renderer.streamFillIndexCount() > 0);
    QCOMPARE(int(f.renderer.streamRecords().size()), 1);
    // Grow the pool from one record to exactly 5000 vertices.
    QVERIFY(5000 % r->poolFillCount == 0);
    const int more = 5000 / r->poolFillCount - 1;
    f.renderer.beginBulkIndex();
    for (int i = 0; i < more; ++i) {
        f.add(QRectF(i % 50 * 12, i / 50 * 12, 10, 10), QColor(0, 0, 255, 100));
    }
    f.renderer.endBulkIndex();
    f.frame(camera);
    QCOMPARE(f.renderer.fillPool().size(), 5000);
    QCOMPARE(f.renderer.fillPoolBufferCapacity(), 5000 + 2500);
}

void tst_Scene2DRenderer::pipelineSizes_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("stride");
    QTest::newRow("256") << 256 << 256;
    QTest::newRow("64") << 64 << 128;
    QTest::newRow("1") << 1 << 96;
}

void tst_Scene2DRenderer::pipelineSizes()
{
    QFETCH(int, alignment);
    QFETCH(int, stride);
    QCOMPARE(int(CanvasPipelines::strideForAlignment(alignment)), stride);
    QCOMPARE(CanvasPipelines::grownCapacity(1, 10), 10);
    QCOMPARE(CanvasPipelines::grownCapacity(4, 5), 7);

    Fixture f;
    CanvasPipelines &p = f.renderer.pipelines();
    QVERIFY(p.ready);
    QCOMPARE(p.uniformCapacity, 1);
    const quint64 generation = p.uniformGeneration;
    QVERIFY(p.ensureUniformCapacity(10));
    QCOMPARE(p.uniformCapacity, 10);
    QVERIFY(p.uniformGeneration > generation);
    QVERIFY(p.ensureUniformCapacity(3));
    QCOMPARE(p.uniformCapacity, 10);
    QVERIFY(p.ensureDepthTableRows(2));
    QCOMPARE(p.depthTableRows, 2);
}

void tst_Scene2DRenderer::indexHash()
{
    QCOMPARE(Scene2DRenderer::indexHash({}), 0x14650FB0739D0383ULL);
    QCOMPARE(Scene2DRenderer::indexHash({1}),
             (0x14650FB0739D0383ULL ^ 1ULL) * 0x100000001B3ULL);
    QCOMPARE(Scene2DRenderer::packChannel(-0.1f), quint8(0));
    QCOMPARE(Scene2DRenderer::packChannel(2.0f), quint8(255));
    QCOMPARE(Scene2DRenderer::packChannel(0.5f), quint8(128));
}

void tst_Scene2DRenderer::textureUpload()
{
    Fixture f;
    Renderable2D *r = f.renderer.renderable(UniqueId(), true);
    QVERIFY(r->ownerId.isNull());
    r->fillKind = 3;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    r->setTextureImage(image);
    QCOMPARE(r->textureImage.format(), QImage::Format_RGBA8888);
    auto upload = [&] {
        QRhiResourceUpdateBatch *batch = f.null.rhi->nextResourceUpdateBatch();
        f.renderer.ensureTexture(*r, batch);
        batch->release();
    };
    upload();
    QVERIFY(r->texture && r->textureBindings);
    QVERIFY(!r->textureDirty);
    QVERIFY(r->texture->flags().testFlag(QRhiTexture::MipMapped));
    QCOMPARE(r->textureBindingsGeneration, f.renderer.pipelines().uniformGeneration);
    QCOMPARE(f.renderer.frameStats().uploadedBytes, image.sizeInBytes());
    // Same size: uploaded into the existing texture.
    QRhiTexture *first = r->texture;
    image.fill(Qt::blue);
    r->setTextureImage(image);
    upload();
    QCOMPARE(r->texture, first);
    QCOMPARE(f.renderer.frameStats().textureUploads, 2);
    // Another size replaces it; a single pixel gets no mipmaps.
    r->setTextureImage(QImage(16, 8, QImage::Format_RGBA8888));
    upload();
    QCOMPARE(r->texture->pixelSize(), QSize(16, 8));
    r->setTextureImage(QImage(1, 1, QImage::Format_RGBA8888));
    upload();
    QCOMPARE(r->texture->flags(), QRhiTexture::Flags());
    // No image: the texture goes and stays due for upload.
    r->setTextureImage(QImage());
    upload();
    QVERIFY(!r->texture && !r->textureBindings);
    QVERIFY(r->textureDirty);
}

void tst_Scene2DRenderer::directRecords()
{
    Fixture f;
    QImage image(4, 4, QImage::Format_RGBA8888);
    image.fill(Qt::green);
    auto addTextured = [&](const QRectF &rect, double stack) {
        Renderable2D *r = f.renderer.renderable(UniqueId(), true);
        QPainterPath path;
        path.addEllipse(rect);
        r->setWorldPath(path);
        r->fillKind = 3;
        r->setTextureImage(image);
        r->stackValue = stack;
        f.renderer.touch(r->id);
        return r;
    };
    Renderable2D *top = addTextured(QRectF(0, 0, 100, 100), 5);
    Renderable2D *bottom = addTextured(QRectF(50, 50, 100, 100), 1);
    Renderable2D *far = addTextured(QRectF(10000, 10000, 100, 100), 3);
    int builds = 0;
    top->zoomBuilder = [&builds](double) { ++builds; };
    top->builderPending = true;
    top->rebuildsOnZoom = true;
    top->textureEvictHook = [] {};
    top->textureBytes = 1000;
    CanvasCamera camera;
    camera.viewportSize = QSizeF(256, 256);
    camera.center = QPointF(75, 75);
    f.frame(camera);
    // Culled per record, drawn back to front, each with its own GPU data.
    QCOMPARE(f.renderer.drawList(), (std::vector<Renderable2D *>{bottom, top}));
    for (const Renderable2D *r : {bottom, top}) {
        QVERIFY(r->texture && r->textureBindings && r->textureBuffer);
        QVERIFY(r->stencilVertexBuffer && r->stencilIndexBuffer && !r->gpuDirty);
        // The frame grew the uniform buffer after the textures were made: their binding sets
        // must follow it, or they would draw from a released buffer.
        QCOMPARE(r->textureBindingsGeneration, f.renderer.pipelines().uniformGeneration);
    }
    QVERIFY(f.renderer.pipelines().uniformGeneration > 1);
    QVERIFY(!far->texture);
    QCOMPARE(top->lastUsedFrame, f.renderer.residencyFrame() - 1);
    QVERIFY(f.renderer.lodResidency().resident.contains(top->id));
    // The zoom builder runs when pending, then only for a new scale.
    QCOMPARE(builds, 1);
    QVERIFY(!top->builderPending);
    f.frame(camera);
    QCOMPARE(builds, 1);
    camera.scale = 2;
    f.frame(camera);
    QCOMPARE(builds, 2);
    // A lifted textured record is culled through the lift transform.
    QVERIFY(f.renderer.liftSelection({far->id}));
    f.renderer.liftTransform.translate(-9925, -9925);
    f.frame(camera);
    QVERIFY(far->lifted);
    QVERIFY(std::find(f.renderer.drawList().begin(), f.renderer.drawList().end(), far)
            != f.renderer.drawList().end());
    QVERIFY(far->texture);
}

void tst_Scene2DRenderer::memPhaseTraces()
{
    QTemporaryFile capture;
    QVERIFY(capture.open());
    std::fflush(stdout);
    QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=true"));
    const int saved = dup(1);
    dup2(capture.handle(), 1);
    {
        Fixture f;
        Renderable2D *a = f.add(QRectF(0, 0, 100, 100), Qt::red, Qt::black);
        f.add(QRectF(200, 0, 100, 100), Qt::blue);
        f.add(QRectF(400, 0, 100, 100), QColor(0, 0, 255, 100));
        f.rebuild();
        a->visible = false; // cannot be patched in place: the tile is re-baked
        f.renderer.touch(a->id);
        f.rebuild();
    }
    std::fflush(stdout);
    dup2(saved, 1);
    ::close(saved);
    QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=false"));
    capture.seek(0);
    const QString text = QString::fromUtf8(capture.readAll());
    const QString number = QStringLiteral("\\d+\\.\\d");
    const QStringList expected{
        QStringLiteral("renderer:tiles-full enter  records=3$"),
        QStringLiteral("renderer:tiles-full after-tessellate  tessd=3 in %1ms \\| retained CPU "
                       "meshes: stroke %1 MB, solid %1 MB, stencil %1 MB$")
            .arg(number),
        QStringLiteral("renderer:tiles-full chunked bake\\+upload  tiles=1 bake %1ms upload %1ms "
                       "\\| peak live CPU build arrays %1 MB \\(chunked, freed per chunk\\) \\| "
                       "uploaded GPU tile buffers \\+ QRhi staging %1 MB$")
            .arg(number),
        QStringLiteral("renderer:tiles-partial \\(idle-drain rebake\\)  dirtyTiles=1 in %1ms$")
            .arg(number)};
    for (const QString &line : expected) {
        const QRegularExpression pattern(QStringLiteral("^\\[lifecycle\\] T\\+ *\\d+ms  ") + line,
                                         QRegularExpression::MultilineOption);
        QVERIFY2(pattern.match(text).hasMatch(), qPrintable(line + QStringLiteral("\n") + text));
    }
}

QTEST_GUILESS_MAIN(tst_Scene2DRenderer)
#include "tst_Scene2DRenderer.moc"
