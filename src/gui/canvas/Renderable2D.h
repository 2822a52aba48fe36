#pragma once

#include "core/UniqueId.h"
#include "gui/canvas/DetailLevelTable.h"
#include "gui/canvas/FillMesh.h"
#include "gui/canvas/ProjectedArtSource.h"
#include "gui/canvas/SolidFillMesh.h"
#include "gui/canvas/StrokeMesh.h"
#include "gui/canvas/TexFaceOutline.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QTransform>
#include <QVector2D>

#include <array>
#include <functional>
#include <memory>

class QRhiBuffer;
class QRhiTexture;
class QRhiShaderResourceBindings;

namespace Tavrin {

// One drawable thing on a 2D canvas. View providers write the inputs and then call the
// renderer's touch(); everything marked as renderer state is derived and written only by the
// renderer. Records are created and destroyed by the renderer alone.
class Renderable2D
{
public:
    // A raster of a record's detail content (text glyphs) made for one glyph height, in the
    // owning object's local units; filled by the provider's detail builder.
    struct DetailRaster
    {
        QByteArray pixels; // RGBA8888 rows of width * 4 bytes
        QSize pixelSize{-1, -1};
        double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
        double glyphHeightPx = 0;
    };

    struct ProjectedGeometry
    {
        struct FaceVertex
        {
            float x = 0, y = 0, z = 0;
        };
        struct Segment
        {
            float a[3] = {0, 0, 0};
            float b[3] = {0, 0, 0};
            float width = 0;
            QColor colour;
            bool silhouette = false;
        };
        struct Placement
        {
            std::shared_ptr<ProjectedArtSource> art;
            double a = 1, b = 0, tx = 0, ty = 0;
            double zOffset = 0;
        };

        QList<FaceVertex> faces;
        QList<quint32> faceIndices;
        QColor faceColour;
        double faceOpacity = 1.0;
        QList<Segment> segments;
        QList<Placement> placements;
        QColor strokeColour;
        float silhouetteWidth = 0;
        float edgeWidth = 0;
        bool hitByFaces = false;
        bool hitByPlacedHulls = false;

        bool placedHullContains(double x, double y, double tolerance) const;
        QPainterPath facePath() const;
        void forEachFaceTriangle(
            const std::function<void(const QPointF &, const QPointF &, const QPointF &)> &visit)
            const;
        bool anyFaceTriangle(
            const std::function<bool(const QPointF &, const QPointF &, const QPointF &)> &visit)
            const;
        // Single-precision forms for the 3D bake, in the same triangle order.
        void forEachFaceTriangleF(
            const std::function<void(const QVector2D &, const QVector2D &, const QVector2D &)>
                &visit) const;
        bool anyFaceTriangleF(
            const std::function<bool(const QVector2D &, const QVector2D &, const QVector2D &)>
                &visit) const;
        // True when there is anything to draw: own faces, segments, or placed art.
        bool hasContent() const;
    };

    explicit Renderable2D(const UniqueId &recordId);
    ~Renderable2D();
    Renderable2D(const Renderable2D &) = delete;
    Renderable2D &operator=(const Renderable2D &) = delete;

    void setWorldPath(const QPainterPath &path);
    void setTextureImage(const QImage &image);
    void releaseBuffers();
    QPainterPath hitPath() const;
    bool hasProjectedContent() const;

    static quint64 s_zoomBuildEpoch;

    UniqueId id;
    QPainterPath worldPath;
    QRectF bounds{0, 0, 0, 0};
    UniqueId ownerId = UniqueId::null();
    qint32 fillKind = 0;
    QColor fillColour; // invalid until a provider sets it
    double fillOpacity = 1.0;
    QImage textureImage;
    bool hasTextureQuad = false;
    std::array<QPointF, 4> textureQuad{};
    bool textureAlphaHit = false;
    QTransform textureTransform;
    QColor textColour;
    QColor boxFillColour;
    bool boxEstimated = false;
    std::function<QRectF()> framingRect;
    bool hasClosePoint = false;
    QPointF closePoint;
    bool strokeOn = false;
    QColor strokeColour;
    double strokeWidth = 1.0;
    qint32 strokeStyle = 0;
    std::shared_ptr<ProjectedGeometry> projected;
    bool inProjectionBatch = false;
    double stackValue = 0.0;
    qint64 zLayer = 0;
    quint64 sequence = 0;
    double opacity = 1.0;
    bool visible = true;
    bool highlightSuppressed = false;
    bool hasCenter = false;
    QPointF center;
    bool hasSnapEndpoints = false;
    QList<QPointF> snapEndpoints;
    bool skipSnap = false;
    bool skipPick = false;
    bool ownerHitAllowed = false;
    bool pickIn3D = false;
    bool hitOnRequest = false;
    bool hiddenIn3D = false;
    bool exportExcluded = false;
    std::function<void(double)> zoomBuilder;
    bool builderPending = false;
    bool rebuildsOnZoom = false;
    double lastBuildScale = -1.0;
    quint64 buildEpoch = 0;
    std::function<void()> textureEvictHook;
    qint64 textureBytes = 0;
    quint64 lastUsedFrame = 0;
    std::function<bool(double, DetailRaster &)> detailBuilder;
    const DetailLevelTable *detailLevels = nullptr;
    double detailBaseScale = 0.0;
    quint64 detailRevision = 0;

    // Renderer state from here on.
    FillMesh stencilFill;
    StrokeMesh stroke;
    SolidFillMesh solidFill;
    std::array<float, 8> coverQuad{};
    bool meshDirty = true;
    bool strokeEvicted = false;
    bool solidFillEvicted = false;
    std::shared_ptr<const TexFaceOutline> texFaceOutline;
    QRhiBuffer *stencilVertexBuffer = nullptr;
    QRhiBuffer *stencilIndexBuffer = nullptr;
    QRhiBuffer *coverBuffer = nullptr;
    QRhiBuffer *strokeVertexBuffer = nullptr;
    QRhiBuffer *strokeIndexBuffer = nullptr;
    bool gpuDirty = true;
    quint32 stencilIndexCount = 0;
    float depth = 0.0f;
    qint32 slot = 0;
    qint64 tileKey = qint64(0x8000000000000001ULL);
    qint32 tileMemberIndex = -1;
    double filedStackValue = 0.0;
    bool lifted = false;
    qint32 tileFillFirst = -1;
    qint32 tileFillCount = 0;
    bool fillOpaque = false;
    qint32 tileStrokeFirst = -1;
    qint32 tileStrokeCount = 0;
    bool strokeOpaque = false;
    quint64 fillIndexHash = 0;
    quint64 strokeIndexHash = 0;
    bool queuedForPatch = false;
    qint32 poolFillFirst = -1;
    qint32 poolFillCount = 0;
    qint32 poolStrokeFirst = -1;
    qint32 poolStrokeCount = 0;
    QList<quint32> poolFillIndices;
    QList<quint32> poolStrokeIndices;
    QRhiBuffer *textureBuffer = nullptr;
    QRhiTexture *texture = nullptr;
    QRhiShaderResourceBindings *textureBindings = nullptr;
    bool textureDirty = true;
    quint64 textureBindingsGeneration = 0;
};

} // namespace Tavrin
