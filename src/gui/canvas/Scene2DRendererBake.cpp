// Tessellation residency, texture upload and tile baking of the 2D renderer.
#include "gui/canvas/PathTessellator.h"
#include "gui/canvas/ReleaseLater.h"
#include "gui/canvas/Scene2DRenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <QtGui/private/qrhi_p.h>

#include <cstdio>
#include <mutex>

namespace Tavrin {

namespace {

bool envFlagOnce(const char *name)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v != 0;
}

bool serialTessellation()
{
    static const bool serial = envFlagOnce("TAVRIN_PERF_SERIAL_TESS");
    return serial;
}

FILE *tessTraceFile()
{
    static const bool enabled = envFlagOnce("TAVRIN_TRACE_TESS");
    if (!enabled) {
        return nullptr;
    }
    static FILE *file = std::fopen(
        QDir(QDir::tempPath()).filePath(QStringLiteral("tavrin-tess-trace.log")).toLocal8Bit().constData(),
        "w");
    return file;
}

QPainterPath fillPathOf(const Renderable2D &record)
{
    if (!record.hasClosePoint) {
        return record.worldPath;
    }
    QPainterPath path = record.worldPath;
    path.lineTo(record.closePoint);
    path.closeSubpath();
    return path;
}

template<typename T>
void squeezeList(QList<T> &list)
{
    list.squeeze();
}

// Appends extra elements and returns where they start, growing geometrically: reserving the
// exact new size on every append would reallocate and copy a whole tile build once per record.
template<typename T>
T *appendSpace(QList<T> &list, qsizetype extra)
{
    const qsizetype first = list.size();
    const qsizetype needed = first + extra;
    if (needed > list.capacity()) {
        list.reserve(std::max(needed, list.capacity() * 2));
    }
    list.resize(needed);
    return list.data() + first;
}

void packColour(const QColor &colour, double alpha, quint8 out[4])
{
    out[0] = Scene2DRenderer::packChannel(float(colour.redF()));
    out[1] = Scene2DRenderer::packChannel(float(colour.greenF()));
    out[2] = Scene2DRenderer::packChannel(float(colour.blueF()));
    out[3] = Scene2DRenderer::packChannel(float(alpha));
}

} // namespace

void Scene2DRenderer::tessellateMesh(Renderable2D &r) const
{
    const QPainterPath fillPath = fillPathOf(r);
    if (r.fillKind == 3) {
        r.stencilFill = PathTessellator::tessellateFill(fillPath);
        r.solidFill = SolidFillMesh();
    } else if (r.fillKind == 1) {
        r.solidFill = PathTessellator::tessellateFillSolid(fillPath);
        r.stencilFill = FillMesh();
        r.stencilFill.bounds = QRectF(0, 0, 0, 0);
    } else {
        r.solidFill = SolidFillMesh();
        r.stencilFill = FillMesh();
        r.stencilFill.bounds = QRectF(0, 0, 0, 0);
    }
    r.stroke = r.strokeOn ? PathTessellator::tessellateStroke(r.worldPath) : StrokeMesh();
    const QRectF b = r.stencilFill.bounds;
    const float x = float(b.x()), y = float(b.y()), w = float(b.width()), h = float(b.height());
    r.coverQuad = {x, y, x + w, y, x, y + h, x + w, y + h};
    r.stencilIndexCount = quint32(r.stencilFill.indices.size());
    squeezeList(r.stencilFill.vertices);
    squeezeList(r.stencilFill.indices);
    squeezeList(r.solidFill.vertices);
    squeezeList(r.solidFill.indices);
    squeezeList(r.stroke.vertices);
    squeezeList(r.stroke.indices);
    r.meshDirty = false;
    r.strokeEvicted = false;
    r.solidFillEvicted = false;
    r.gpuDirty = true;
}

void Scene2DRenderer::ensureMesh(Renderable2D &r)
{
    if (!r.meshDirty) {
        return;
    }
    ++m_stats.tessellated;
    QElapsedTimer timer;
    timer.start();
    FILE *trace = tessTraceFile();
    const QByteArray idText = r.id.toString().toLatin1();
    if (trace) {
        std::fprintf(trace, "  tess BEGIN id=%s elems=%d fill=%d stroke=%d\n", idText.constData(),
                     r.worldPath.elementCount(), r.fillKind, r.strokeOn ? 1 : 0);
        std::fflush(trace);
    }
    tessellateMesh(r);
    const qint64 ns = timer.nsecsElapsed();
    m_stats.tessNs += ns;
    if (trace) {
        std::fprintf(trace, "  tess END   id=%s %.3f ms (fillTris=%d strokeTris=%d)\n",
                     idText.constData(), ns / 1e6, int(r.stencilFill.indices.size() / 3),
                     int(r.stroke.indices.size() / 3));
        std::fflush(trace);
    }
}

void Scene2DRenderer::evictFillSolidMesh(Renderable2D &r) const
{
    if (r.solidFillEvicted || r.fillKind != 1 || r.solidFill.indices.isEmpty()) {
        return;
    }
    r.solidFill.vertices = QList<float>();
    r.solidFill.indices = QList<quint32>();
    r.solidFillEvicted = true;
}

void Scene2DRenderer::ensureFillSolidResident(Renderable2D &r) const
{
    if (!r.solidFillEvicted || r.meshDirty) {
        return;
    }
    if (r.fillKind == 1) {
        r.solidFill = PathTessellator::tessellateFillSolid(fillPathOf(r));
        squeezeList(r.solidFill.vertices);
        squeezeList(r.solidFill.indices);
    }
    r.solidFillEvicted = false;
}

void Scene2DRenderer::ensureStrokeResident(Renderable2D &r) const
{
    if (!r.strokeEvicted || r.meshDirty) {
        return;
    }
    r.stroke = r.strokeOn ? PathTessellator::tessellateStroke(r.worldPath) : StrokeMesh();
    squeezeList(r.stroke.vertices);
    squeezeList(r.stroke.indices);
    r.strokeEvicted = false;
}

bool Scene2DRenderer::hasStrokeDraw(const Renderable2D &r)
{
    return r.strokeOn && r.strokeColour.alpha() >= 1 && !r.stroke.indices.isEmpty()
        && !r.hasProjectedContent();
}

bool Scene2DRenderer::buildCpuGeometry(double scale, const QRectF &rect)
{
    const bool useRect = rect.width() > 0 && rect.height() > 0;
    QList<Renderable2D *> work;
    for (Renderable2D *r : std::as_const(m_recordIndex)) {
        const QRectF &b = r->bounds;
        const bool hit = !useRect
            || (b.left() <= rect.right() && rect.left() <= b.right() && b.top() <= rect.bottom()
                && rect.top() <= b.bottom());
        if (hit && r->zoomBuilder && (r->builderPending || r->rebuildsOnZoom)) {
            r->zoomBuilder(scale);
            r->builderPending = false;
            r->lastBuildScale = scale;
            r->buildEpoch = Renderable2D::s_zoomBuildEpoch;
        }
        if (r->meshDirty) {
            work.append(r);
        }
    }
    if (work.size() < 64 || serialTessellation()) {
        for (Renderable2D *r : std::as_const(work)) {
            tessellateMesh(*r);
        }
    } else {
        QtConcurrent::blockingMap(work, [this](Renderable2D *r) { tessellateMesh(*r); });
    }
    return !work.isEmpty();
}

void Scene2DRenderer::ensureTexture(Renderable2D &r, QRhiResourceUpdateBatch *batch)
{
    if (r.fillKind != 3 || !r.textureDirty || !m_rhi) {
        return;
    }
    QElapsedTimer timer;
    timer.start();
    auto done = [&] { m_stats.textureNs += timer.nsecsElapsed(); };
    if (r.textureImage.isNull()) {
        releaseLater(r.textureBindings);
        releaseLater(r.texture);
        done();
        return;
    }
    const QSize size = r.textureImage.size();
    if (!r.texture || r.texture->pixelSize() != size) {
        releaseLater(r.textureBindings);
        releaseLater(r.texture);
        const bool tiny = size.width() <= 1 && size.height() <= 1;
        const QRhiTexture::Flags flags = tiny
            ? QRhiTexture::Flags()
            : (QRhiTexture::MipMapped | QRhiTexture::UsedWithGenerateMips);
        QRhiTexture *texture = m_rhi->newTexture(QRhiTexture::RGBA8, size, 1, flags);
        if (!texture->create()) {
            delete texture;
            done();
            return;
        }
        r.texture = texture;
        r.textureBindings = m_pipelines.newTextureSrb(texture);
        r.textureBindingsGeneration = m_pipelines.uniformGeneration;
    }
    batch->uploadTexture(r.texture, QRhiTextureUploadDescription(
                                        QRhiTextureUploadEntry(0, 0, QRhiTextureSubresourceUploadDescription(r.textureImage))));
    if (r.texture->flags().testFlag(QRhiTexture::UsedWithGenerateMips)) {
        batch->generateMips(r.texture);
    }
    r.textureDirty = false;
    ++m_stats.textureUploads;
    m_stats.uploadedBytes += r.textureImage.sizeInBytes();
    done();
}

quint64 Scene2DRenderer::indexHash(const QList<quint32> &indices)
{
    quint64 h = 0x14650FB0739D0383ULL;
    for (quint32 i : indices) {
        h ^= quint64(i);
        h *= 0x100000001B3ULL;
    }
    return h;
}

quint8 Scene2DRenderer::packChannel(float c)
{
    if (c < 0) {
        return 0;
    }
    return quint8(std::min(c, 1.0f) * 255.0f + 0.5f);
}

void Scene2DRenderer::bakeFillVerts(const Renderable2D &r, QList<BatchedFillVertex> &vertices,
                                    QList<quint32> &indices, float depth)
{
    const quint32 base = quint32(vertices.size());
    BatchedFillVertex v;
    v.depth = depth;
    packColour(r.fillColour, double(float(r.fillColour.alphaF() * r.fillOpacity * r.opacity)),
               v.colour);
    const QList<float> &xy = r.solidFill.vertices;
    BatchedFillVertex *out = appendSpace(vertices, xy.size() / 2);
    for (qsizetype i = 0; i + 1 < xy.size(); i += 2) {
        v.x = xy[i];
        v.y = xy[i + 1];
        *out++ = v;
    }
    quint32 *index = appendSpace(indices, r.solidFill.indices.size());
    for (quint32 i : r.solidFill.indices) {
        *index++ = base + i;
    }
}

void Scene2DRenderer::bakeStrokeVerts(const Renderable2D &r, QList<BatchedStrokeVertex> &vertices,
                                      QList<quint32> &indices, float depth, double dpr)
{
    const quint32 base = quint32(vertices.size());
    const float halfWidth = float(r.strokeWidth * 0.5 * dpr);
    BatchedStrokeVertex out;
    out.depth = depth;
    packColour(r.strokeColour, double(float(r.strokeColour.alphaF() * r.opacity)), out.colour);
    BatchedStrokeVertex *next = appendSpace(vertices, r.stroke.vertices.size());
    for (const StrokeVertex &v : r.stroke.vertices) {
        out.segA[0] = v.segA[0];
        out.segA[1] = v.segA[1];
        out.segB[0] = v.segB[0];
        out.segB[1] = v.segB[1];
        out.endSel = v.endSel;
        out.arc = v.arc;
        out.halfWidthPx = v.side * halfWidth;
        *next++ = out;
    }
    quint32 *index = appendSpace(indices, r.stroke.indices.size());
    for (quint32 i : r.stroke.indices) {
        *index++ = base + i;
    }
}

void Scene2DRenderer::bakeObjectIntoBuild(Renderable2D &r, TileBuild &build, double dpr) const
{
    ensureFillSolidResident(r);
    ensureStrokeResident(r);
    const bool solid = r.fillKind == 1 && !r.solidFill.indices.isEmpty()
        && !r.hasProjectedContent();
    const bool stroke = hasStrokeDraw(r);
    r.tileFillFirst = -1;
    r.tileFillCount = 0;
    r.tileStrokeFirst = -1;
    r.tileStrokeCount = 0;
    r.fillIndexHash = 0;
    r.strokeIndexHash = 0;
    if (!solid && !stroke && r.fillKind != 3) {
        if (r.poolFillFirst >= 0 || r.poolStrokeFirst >= 0) {
            build.pooled.append(&r);
        }
        return;
    }
    const float depth = -float(r.slot + 1);
    if (build.bounds.width() == 0 && build.bounds.height() == 0) {
        build.bounds = r.bounds;
    } else {
        build.bounds = build.bounds.united(r.bounds);
    }
    bool translucentFill = false;
    bool translucentStroke = false;
    if (solid) {
        r.fillOpaque = r.fillKind == 1 && r.opacity >= 0.999 && r.fillOpacity >= 0.999
            && r.fillColour.alphaF() >= 0.999;
        r.tileFillCount = qint32(r.solidFill.vertices.size() / 2);
        r.fillIndexHash = indexHash(r.solidFill.indices);
        if (r.fillOpaque) {
            r.tileFillFirst = qint32(build.fillVertices.size());
            bakeFillVerts(r, build.fillVertices, build.fillIndices, depth);
            evictFillSolidMesh(r);
        } else {
            translucentFill = true;
        }
    }
    if (stroke) {
        r.strokeOpaque = r.strokeOn && r.strokeColour.alphaF() >= 0.999 && r.opacity >= 0.999;
        r.tileStrokeCount = qint32(r.stroke.vertices.size());
        r.strokeIndexHash = indexHash(r.stroke.indices);
        if (r.strokeOpaque) {
            r.tileStrokeFirst = qint32(build.strokeVertices.size());
            bakeStrokeVerts(r, build.strokeVertices, build.strokeIndices, depth, dpr);
            if (!r.strokeEvicted && r.strokeOn && r.fillKind != 3) {
                r.stroke.vertices = QList<StrokeVertex>();
                r.stroke.indices = QList<quint32>();
                r.strokeEvicted = true;
            }
        } else {
            translucentStroke = true;
        }
    }
    if (r.poolFillFirst >= 0 || translucentFill || r.poolStrokeFirst >= 0 || translucentStroke) {
        build.pooled.append(&r);
    }
    if (r.fillKind == 3) {
        build.individual.append(&r);
    }
}

void Scene2DRenderer::widenFillDirty(int first, int end)
{
    if (m_fillDirtyStart == -1 || m_fillDirtyStart > first) {
        m_fillDirtyStart = first;
    }
    m_fillDirtyEnd = std::max(m_fillDirtyEnd, end);
}

void Scene2DRenderer::widenStrokeDirty(int first, int end)
{
    if (m_strokeDirtyStart == -1 || m_strokeDirtyStart > first) {
        m_strokeDirtyStart = first;
    }
    m_strokeDirtyEnd = std::max(m_strokeDirtyEnd, end);
}

void Scene2DRenderer::fillPoolSlot(Renderable2D &r, const QList<BatchedFillVertex> &vertices,
                                   const QList<quint32> &indices)
{
    const qint32 count = qint32(vertices.size());
    if (r.poolFillFirst >= 0 && r.poolFillCount == count) {
        std::copy(vertices.cbegin(), vertices.cend(), m_fillPool.begin() + r.poolFillFirst);
    } else {
        if (r.poolFillFirst >= 0) {
            m_fillPoolWaste += r.poolFillCount;
        }
        r.poolFillFirst = qint32(m_fillPool.size());
        r.poolFillCount = count;
        m_fillPool.append(vertices);
    }
    widenFillDirty(r.poolFillFirst, r.poolFillFirst + count);
    r.poolFillIndices = indices;
    r.tileFillFirst = r.poolFillFirst;
}

void Scene2DRenderer::strokePoolSlot(Renderable2D &r, const QList<BatchedStrokeVertex> &vertices,
                                     const QList<quint32> &indices, double)
{
    const qint32 count = qint32(vertices.size());
    if (r.poolStrokeFirst >= 0 && r.poolStrokeCount == count) {
        std::copy(vertices.cbegin(), vertices.cend(), m_strokePool.begin() + r.poolStrokeFirst);
    } else {
        if (r.poolStrokeFirst >= 0) {
            m_strokePoolWaste += r.poolStrokeCount;
        }
        r.poolStrokeFirst = qint32(m_strokePool.size());
        r.poolStrokeCount = count;
        m_strokePool.append(vertices);
    }
    widenStrokeDirty(r.poolStrokeFirst, r.poolStrokeFirst + count);
    r.poolStrokeIndices = indices;
    r.tileStrokeFirst = r.poolStrokeFirst;
}

void Scene2DRenderer::finishTile(QRhiResourceUpdateBatch *batch, TileBuild &build, Tile &tile,
                                 double dpr)
{
    QList<Renderable2D *> kept;
    QList<BatchedFillVertex> fillScratch;
    QList<BatchedStrokeVertex> strokeScratch;
    QList<quint32> indexScratch;
    for (Renderable2D *record : std::as_const(build.pooled)) {
        Renderable2D &r = *record;
        const float depth = -float(r.slot + 1);
        if (r.tileFillCount < 1 || r.fillOpaque) {
            if (r.poolFillFirst >= 0) {
                m_fillPoolWaste += r.poolFillCount;
                r.poolFillFirst = -1;
                r.poolFillCount = 0;
                r.poolFillIndices.clear();
            }
        } else {
            ensureFillSolidResident(r);
            fillScratch.clear();
            indexScratch.clear();
            bakeFillVerts(r, fillScratch, indexScratch, depth);
            fillPoolSlot(r, fillScratch, indexScratch);
        }
        if (r.tileStrokeCount < 1 || r.strokeOpaque) {
            if (r.poolStrokeFirst >= 0) {
                m_strokePoolWaste += r.poolStrokeCount;
                r.poolStrokeFirst = -1;
                r.poolStrokeCount = 0;
                r.poolStrokeIndices.clear();
            }
        } else {
            ensureStrokeResident(r);
            strokeScratch.clear();
            indexScratch.clear();
            bakeStrokeVerts(r, strokeScratch, indexScratch, depth, dpr);
            strokePoolSlot(r, strokeScratch, indexScratch, dpr);
        }
        ++m_generation;
        if (r.poolFillFirst >= 0 || r.poolStrokeFirst >= 0) {
            kept.append(&r);
        }
    }
    tile.pooled = kept;
    tile.individual = build.individual;
    tile.bounds = build.bounds;

    auto upload = [&](QRhiBuffer *&vertexBuffer, QRhiBuffer *&indexBuffer, qint32 &indexCount,
                      const void *vertices, quint32 vertexBytes, const QList<quint32> &indices) {
        indexCount = 0;
        if (indices.isEmpty() || !m_rhi) {
            return;
        }
        vertexBuffer = m_rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::VertexBuffer, vertexBytes);
        if (vertexBuffer->create()) {
            batch->uploadStaticBuffer(vertexBuffer, vertices);
            m_stats.uploadedBytes += vertexBytes;
        } else {
            delete vertexBuffer;
            vertexBuffer = nullptr;
        }
        const quint32 indexBytes = quint32(indices.size() * 4);
        indexBuffer = m_rhi->newBuffer(QRhiBuffer::Immutable, QRhiBuffer::IndexBuffer, indexBytes);
        if (indexBuffer->create()) {
            batch->uploadStaticBuffer(indexBuffer, indices.constData());
            m_stats.uploadedBytes += indexBytes;
        } else {
            delete indexBuffer;
            indexBuffer = nullptr;
        }
        indexCount = vertexBuffer && indexBuffer ? qint32(indices.size()) : 0;
    };
    upload(tile.fillVertexBuffer, tile.fillIndexBuffer, tile.fillIndexCount,
           build.fillVertices.constData(), quint32(build.fillVertices.size() * 16),
           build.fillIndices);
    upload(tile.strokeVertexBuffer, tile.strokeIndexBuffer, tile.strokeIndexCount,
           build.strokeVertices.constData(), quint32(build.strokeVertices.size() * 36),
           build.strokeIndices);
}

void Scene2DRenderer::releaseTransPool(Renderable2D &r)
{
    if (r.poolFillFirst < 0 && r.poolStrokeFirst < 0) {
        return;
    }
    if (r.poolFillFirst >= 0) {
        m_fillPoolWaste += r.poolFillCount;
    }
    if (r.poolStrokeFirst >= 0) {
        m_strokePoolWaste += r.poolStrokeCount;
    }
    r.poolFillFirst = -1;
    r.poolFillCount = 0;
    r.poolStrokeFirst = -1;
    r.poolStrokeCount = 0;
    r.poolFillIndices.clear();
    r.poolStrokeIndices.clear();
    if (!r.fillOpaque) {
        r.tileFillFirst = -1;
        r.tileFillCount = 0;
    }
    if (!r.strokeOpaque) {
        r.tileStrokeFirst = -1;
        r.tileStrokeCount = 0;
    }
    ++m_generation;
}

void Scene2DRenderer::uploadPool(QRhiResourceUpdateBatch *batch, PoolGpu &gpu, const void *data,
                                 int length, int vertexSize, int &dirtyStart, int &dirtyEnd)
{
    if (length > 0 && m_rhi) {
        if (gpu.capacity < length) {
            releaseLater(gpu.buffer);
            gpu.capacity = std::max(4096, length + length / 2);
            QRhiBuffer *buffer = m_rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::VertexBuffer,
                                                  quint32(gpu.capacity) * quint32(vertexSize));
            if (!buffer->create()) {
                delete buffer;
                gpu.capacity = 0;
                return; // the dirty range stays for the next frame
            }
            gpu.buffer = buffer;
            dirtyStart = 0;
            dirtyEnd = length;
        }
        if (dirtyStart >= 0 && dirtyStart < dirtyEnd) {
            const int end = std::min(dirtyEnd, length);
            if (dirtyStart < end) {
                const quint32 bytes = quint32(end - dirtyStart) * quint32(vertexSize);
                batch->uploadStaticBuffer(gpu.buffer, quint32(dirtyStart) * quint32(vertexSize),
                                          bytes,
                                          static_cast<const char *>(data)
                                              + qsizetype(dirtyStart) * vertexSize);
                m_stats.uploadedBytes += bytes;
            }
        }
    }
    dirtyStart = -1;
    dirtyEnd = -1;
}

void Scene2DRenderer::buildStreamIndices(QRhiResourceUpdateBatch *batch, bool fill,
                                         StreamBuffer &stream)
{
    m_streamScratch.clear();
    for (const Renderable2D *r : m_streamRecords) {
        const qint32 first = fill ? r->poolFillFirst : r->poolStrokeFirst;
        if (first < 0) {
            continue;
        }
        for (quint32 i : fill ? r->poolFillIndices : r->poolStrokeIndices) {
            m_streamScratch.append(quint32(first) + i);
        }
    }
    stream.count = int(m_streamScratch.size());
    if (stream.count == 0 || !m_rhi) {
        return;
    }
    if (stream.capacity < stream.count) {
        releaseLater(stream.buffer);
        stream.capacity = std::max(4096, stream.count + stream.count / 2);
        QRhiBuffer *buffer = m_rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::IndexBuffer,
                                              quint32(stream.capacity) * 4);
        if (!buffer->create()) {
            delete buffer;
            stream.capacity = 0;
            stream.count = 0;
            return;
        }
        stream.buffer = buffer;
    }
    const quint32 bytes = quint32(stream.count) * 4;
    batch->uploadStaticBuffer(stream.buffer, 0, bytes, m_streamScratch.constData());
    m_stats.uploadedBytes += bytes;
}

void Scene2DRenderer::compactPools()
{
    // Rewrites both pools densely in record order; ranges move, so everything is re-uploaded.
    QList<BatchedFillVertex> fill;
    QList<BatchedStrokeVertex> stroke;
    for (Renderable2D *r : m_rank) {
        if (r->poolFillFirst >= 0) {
            const qint32 first = qint32(fill.size());
            fill.append(m_fillPool.mid(r->poolFillFirst, r->poolFillCount));
            if (r->tileFillFirst == r->poolFillFirst) {
                r->tileFillFirst = first;
            }
            r->poolFillFirst = first;
        }
        if (r->poolStrokeFirst >= 0) {
            const qint32 first = qint32(stroke.size());
            stroke.append(m_strokePool.mid(r->poolStrokeFirst, r->poolStrokeCount));
            if (r->tileStrokeFirst == r->poolStrokeFirst) {
                r->tileStrokeFirst = first;
            }
            r->poolStrokeFirst = first;
        }
    }
    m_fillPool = fill;
    m_strokePool = stroke;
    m_fillPoolWaste = m_strokePoolWaste = 0;
    m_fillDirtyStart = m_strokeDirtyStart = 0;
    m_fillDirtyEnd = int(m_fillPool.size());
    m_strokeDirtyEnd = int(m_strokePool.size());
    ++m_generation;
}

QString Scene2DRenderer::memoryReport() const
{
    const double mb = 1024.0 * 1024.0;
    auto fmt = [mb](double bytes) -> QString { return QString::number(bytes / mb, 'f', 1); };
    qint64 elems = 0, path = 0, stencil = 0, stroke = 0, solid = 0, projected = 0, snap = 0,
           transIdx = 0, texCpu = 0, recordGpu = 0;
    for (const Renderable2D *r : std::as_const(m_recordIndex)) {
        elems += r->worldPath.elementCount();
        stencil += (r->stencilFill.vertices.size() + r->stencilFill.indices.size()) * 4;
        stroke += r->stroke.vertices.size() * 28 + r->stroke.indices.size() * 4;
        solid += (r->solidFill.vertices.size() + r->solidFill.indices.size()) * 4;
        if (r->projected) {
            projected += r->projected->faces.size() * 12 + r->projected->faceIndices.size() * 4
                + r->projected->segments.size() * 48 + r->projected->placements.size() * 56;
        }
        snap += r->snapEndpoints.size() * 16;
        transIdx += (r->poolFillIndices.size() + r->poolStrokeIndices.size()) * 4;
        texCpu += r->textureImage.sizeInBytes();
        for (const QRhiBuffer *b : {r->stencilVertexBuffer, r->stencilIndexBuffer, r->coverBuffer,
                                    r->strokeVertexBuffer, r->strokeIndexBuffer}) {
            recordGpu += b ? b->size() : 0;
        }
    }
    path = elems * 24;
    auto tileBytes = [](const Tile &t) {
        qint64 bytes = 0;
        for (const QRhiBuffer *b : {t.fillVertexBuffer, t.fillIndexBuffer, t.strokeVertexBuffer,
                                    t.strokeIndexBuffer}) {
            bytes += b ? b->size() : 0;
        }
        return bytes;
    };
    qint64 tileGpu = tileBytes(m_oversizeTile);
    for (const Tile &t : m_tiles) {
        tileGpu += tileBytes(t);
    }
    const qint64 poolCpu = m_fillPool.capacity() * 16 + m_strokePool.capacity() * 36;
    qint64 poolGpu = 0;
    for (const QRhiBuffer *b : {m_fillPoolGpu.buffer, m_strokePoolGpu.buffer, m_streamFill.buffer,
                                m_streamStroke.buffer}) {
        poolGpu += b ? b->size() : 0;
    }
    QString report =
        QStringLiteral("mem-report records=%1 pathElems=%2 | worldPath %3 MB, stencilFill %4 MB, "
                       "strokeMesh %5 MB, solidFill %6 MB, projected %7 MB, snap %8 MB, "
                       "transIdx %9 MB, texCPU %10 MB, recordGPU %11 MB, tileGPU %12 MB (%13 "
                       "tiles), poolCPU %14 MB, poolGPU %15 MB")
            .arg(m_recordIndex.size())
            .arg(elems)
            .arg(fmt(path), fmt(stencil), fmt(stroke), fmt(solid), fmt(projected), fmt(snap),
                 fmt(transIdx), fmt(texCpu), fmt(recordGpu))
            .arg(fmt(tileGpu))
            .arg(m_tiles.size())
            .arg(fmt(poolCpu), fmt(poolGpu));
    auto pair = [&](double used, double reserved) -> QString { return fmt(used) + u'/' + fmt(reserved) + QStringLiteral(" MB"); };
    report += QStringLiteral("\nmem-report scratch (used/reserved) | transPoolFill %1, "
                             "transPoolStroke %2, transIdxScratch %3, transStreamScratch %4, "
                             "drawList %5, sortScratch %6, partialBakeScratch %7, bulkDirty %8, "
                             "depthTableCpu %9 MB | lastFrameUploadBytes %10 MB")
                  .arg(pair(m_fillPool.size() * 16.0, m_fillPool.capacity() * 16.0),
                       pair(m_strokePool.size() * 36.0, m_strokePool.capacity() * 36.0),
                       pair(m_streamScratch.size() * 4.0, m_streamScratch.capacity() * 4.0),
                       pair(m_streamRecords.size() * 8.0, m_streamRecords.capacity() * 8.0),
                       pair(m_drawList.size() * 8.0, m_drawList.capacity() * 8.0),
                       pair(m_drawBlocks.size() * 4.0, m_drawBlocks.capacity() * 4.0),
                       pair(m_partialScratch.size() * 8.0, m_partialScratch.capacity() * 8.0),
                       pair(m_bulkPending.size() * 16.0, m_bulkPending.capacity() * 16.0),
                       fmt(m_depthTable.capacity() * 4.0))
                  .arg(fmt(double(m_stats.uploadedBytes)));
    return report;
}

} // namespace Tavrin
