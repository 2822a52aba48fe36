#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/UniqueId.h"
#include "scene/objects/SceneObject2D.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Tavrin {

// Device pixels per logical pixel of 3D captures, process-wide; 1 at start. The window and the
// viewport renderer set it; readers use 1 when it is not finite or below 1.
extern double g_capture3DDpr;

// A view of the design placed on a sheet: a frame on the paper (the centred Width x Height
// rectangle or a crop outline) showing a region of a design canvas at a fixed scale ("2d") or
// the model through a camera ("3d"). It stores framing, camera, render resolution and the
// viewport's own organisation overrides, and, as derived data, what its last render showed
// (the scope snapshot). It renders nothing: renderers write the snapshot back, the canvas
// edits crop and camera, and tags, dimensions and reports read it. Its operations join the
// caller's transaction; only the scope snapshot is written without undo or change signal.
//
// Local paper coordinates are scene units of the sheet relative to the viewport's location,
// before its rotation and scale.
class Viewport : public SceneObject2D
{
    Q_OBJECT

public:
    // A closed crop outline in local paper coordinates.
    struct CropPath
    {
        enum Kind : qint32 { Rectangle = 0, Polyline = 1, Spline = 2 };

        Kind kind = Rectangle;
        QList<QPointF> points;
        QList<double> bulges; // segment i runs from point i to point i + 1, the last one closes
        QList<QPointF> fitPoints;
        QPointF beginTangent;
        QPointF endTangent;
        double width = 0.0; // a rectangle centred on the local origin
        double height = 0.0;
    };

    // What a resize of the frame starts from.
    struct CropResizeBase
    {
        bool valid = false;
        QString cropShape;
        double width = 0.0;
        double height = 0.0;
        QRectF cropBounds;
        glm::dvec3 location{0.0};
        glm::dvec3 rotation{0.0};
        glm::dvec3 scale{1.0};
        glm::dvec3 sourceCenter{0.0};
        glm::dvec3 cameraTarget{0.0};
        double cameraDistance = 0.0;
        double effectiveDistance = 0.0;
        glm::dmat4 inverseWorldMatrix{1.0};
        glm::dmat4 localMatrix{1.0};
    };

    struct CameraRay
    {
        glm::dvec3 origin{0.0};
        glm::dvec3 direction{0.0, 0.0, -1.0};
    };

    // The view a retained render was made under.
    struct ContentAnchor
    {
        bool valid = false;
        bool is3D = false;
        QRectF cropBounds;
        glm::dvec3 sourceCenter{0.0};
        double sourceScale = 1.0;
        double yaw = 0.0;
        double pitch = 0.0;
        bool perspective = false;
        glm::dvec3 cameraTarget{0.0};
        double worldPerPaper = 0.0;
    };

    // One object a render showed.
    struct ScopeRecord
    {
        UniqueId objectId = UniqueId::null();
        UniqueId sourceContainerId = UniqueId::null();
        UniqueId ownerId = UniqueId::null();
        UniqueId instanceId = UniqueId::null();
        QString featureId;
        QString metadata;
        QList<QPointF> footprint; // source coordinates for "2d", local paper for "3d"
    };
    // What the last render showed, in the producer's order.
    struct ScopeSnapshot
    {
        int version = 1;
        QString sourceKind;
        QString projection;
        qint64 cameraRevision = 0;
        qint64 cropRevision = 0;
        QList<ScopeRecord> records;
    };

    // Render limits of the automatic background rendering.
    static constexpr int kMaxRenderSide = 16384;
    static constexpr qint64 kMaxPixels2D = 24000000;
    static constexpr qint64 kMaxDevicePixels3D = 16777216;
    // The highest resolution the DPI editor offers; render searches start no higher.
    static constexpr int kMaxDpi = 100000;

    Viewport();
    ~Viewport() override;

    // --- object ---------------------------------------------------------------------------
    QString typeName() const override;
    void recompute() override;
    QVariantMap attributesToPersistentMap() const override;
    QList<EditableAttribute> editableAttributes() const override;
    QRectF worldBounds() const override;
    QList<QPointF> keyVertices() const override;
    void applyScaleAround(const Transform3D &captured, double factor, double pivotX,
                          double pivotY) override;

    bool is3D() const;
    bool isPerspective() const;
    bool renderAsLines() const;
    // Transparent background and no frame line, for viewports a user creates.
    void applyNewViewportDefaults();
    // Called after SourceKind or Projection was written, with the value it had before.
    void applySourceKindSwitch(const QString &previous);
    void applyProjectionSwitch(const QString &previous);
    // The Scale row: a new 1 : s keeps the same source region, so the frame follows.
    void applyScaleRow(double scale);
    // The DPI row's note for a resolution (0 or less: the DPI attribute).
    QString dpiNote(double dpi) const;
    // An ARGB colour laid on white paper by its alpha; the result is opaque.
    static qint32 backdropOnPaper(qint32 argb);

    // --- crop -----------------------------------------------------------------------------
    static CropPath decodeCropPath(const QString &json);
    static QString encodeCropPath(const CropPath &path);
    static bool validateCropPath(const CropPath &path, QString *errorText = nullptr);
    CropPath cropPath() const;
    bool setCropPath(const CropPath &path, QString *errorText = nullptr);
    QList<QPointF> cropPolygonLocal() const;
    QRectF cropLocalBoundingRect() const;

    void beginCropEdit();
    bool updateCropEdit(const CropPath &path, QString *errorText = nullptr);
    CropPath cropEditPath() const;
    bool finishCropEdit(bool commit, QString *errorText = nullptr);
    bool isCropEditing() const { return m_cropEditing; }
    QList<EditHandle> editHandles() const override;
    QList<QLineF> editEdgesLocal() const override;
    bool moveEditVertex(int index, const QPointF &local) override;
    bool moveEditEdge(int index, const QPointF &start, const QPointF &end) override;
    bool insertEditVertex(int index, const QPointF &local) override;
    bool removeEditVertex(int index) override;

    CropResizeBase captureCropResizeBase() const;
    bool resizeCropFrom(const CropResizeBase &base, double sx, double sy, const QPointF &anchor);
    bool resizeCropAboutCentre(double sx, double sy);

    // --- camera and render limits ---------------------------------------------------------
    glm::dvec3 effectiveCameraTarget() const;
    double effectiveCameraDistance() const;
    bool isExactScaleOrtho() const;
    bool syncExactScaleToDistance(double distance);
    QRectF sourceWorldRect() const;
    QPointF paperToSourceWorld(const QPointF &sheetPoint) const;
    QPointF sourceToPaperWorld(const QPointF &sourcePoint) const;
    std::optional<CameraRay> paperToCameraRay(const QPointF &sheetPoint) const;
    bool isDpiRenderable(double dpi) const;
    static int maxRenderableDpi3D(const QSizeF &paperSize, double pixelRatio);
    int maxRenderableDpiForSource() const;

    ContentAnchor contentAnchor() const;
    static bool anchorAffine(const ContentAnchor &a, const ContentAnchor &b, double *scale,
                             QPointF *offset);
    static bool mapAnchoredRect(const ContentAnchor &a, const ContentAnchor &b, QRectF *rect);
    static bool anchoredImageStillCovers(const ContentAnchor &a, const ContentAnchor &b,
                                         const QRectF &imageRect, const QRectF &neededRect,
                                         double maxZoom);
    static bool contextCaptureFraming(const QRectF &frame, const QRectF &capture,
                                      const QSize &pixels, double *scale, QPointF *offset);
    static QSize contextCapturePixelSize(const QRectF &rect, double pixelsPerUnit,
                                         double pixelBudget, int maxSide);

    // --- scope snapshot -------------------------------------------------------------------
    void setScopeSnapshot(const ScopeSnapshot &snapshot);
    void invalidateVisibleObjectIndex();
    ScopeSnapshot scopeSnapshot() const;
    QSet<UniqueId> scopeCandidateIds() const;
    void ensureScopeIndex() const;
    const ScopeRecord *scopeRecord(const UniqueId &id) const;
    bool scopeContains(const UniqueId &id) const;
    QList<UniqueId> visibleObjectIdList() const;
    bool hasScopeSnapshot() const { return m_hasScopeSnapshot; }
    bool isVisibleObjectIndexStale() const { return m_indexStale; }

    // --- attributes -----------------------------------------------------------------------
    AttributeFloat &width() { return m_width; }
    const AttributeFloat &width() const { return m_width; }
    AttributeFloat &height() { return m_height; }
    const AttributeFloat &height() const { return m_height; }
    // Source units shown per paper unit; readers treat 0 or less as 1.
    AttributeFloat &sourceScale() { return m_sourceScale; }
    const AttributeFloat &sourceScale() const { return m_sourceScale; }
    AttributeFloat &dpi() { return m_dpi; }
    const AttributeFloat &dpi() const { return m_dpi; }
    AttributeVector &sourceCenter() { return m_sourceCenter; }
    const AttributeVector &sourceCenter() const { return m_sourceCenter; }
    AttributeBool &showLabel() { return m_showLabel; }
    const AttributeBool &showLabel() const { return m_showLabel; }
    AttributeString &sourceKind() { return m_sourceKind; }
    const AttributeString &sourceKind() const { return m_sourceKind; }
    AttributeString &projection() { return m_projection; }
    const AttributeString &projection() const { return m_projection; }
    AttributeString &renderAs() { return m_renderAs; }
    const AttributeString &renderAs() const { return m_renderAs; }
    AttributeVector &cameraTarget() { return m_cameraTarget; }
    const AttributeVector &cameraTarget() const { return m_cameraTarget; }
    AttributeFloat &cameraYaw() { return m_cameraYaw; }
    const AttributeFloat &cameraYaw() const { return m_cameraYaw; }
    AttributeFloat &cameraPitch() { return m_cameraPitch; }
    const AttributeFloat &cameraPitch() const { return m_cameraPitch; }
    AttributeFloat &cameraDistance() { return m_cameraDistance; }
    const AttributeFloat &cameraDistance() const { return m_cameraDistance; }
    AttributeInt &cameraRevision() { return m_cameraRevision; }
    const AttributeInt &cameraRevision() const { return m_cameraRevision; }
    AttributeInt &cropRevision() { return m_cropRevision; }
    const AttributeInt &cropRevision() const { return m_cropRevision; }
    AttributeInt &backgroundColor() { return m_backgroundColor; }
    const AttributeInt &backgroundColor() const { return m_backgroundColor; }
    AttributeString &designLayerVisibility() { return m_designLayerVisibility; }
    const AttributeString &designLayerVisibility() const { return m_designLayerVisibility; }
    AttributeString &objectTypeVisibility() { return m_objectTypeVisibility; }
    const AttributeString &objectTypeVisibility() const { return m_objectTypeVisibility; }
    AttributeString &departmentVisibility() { return m_departmentVisibility; }
    const AttributeString &departmentVisibility() const { return m_departmentVisibility; }
    AttributeString &designLayerStackOrder() { return m_designLayerStackOrder; }
    const AttributeString &designLayerStackOrder() const { return m_designLayerStackOrder; }
    AttributeString &departmentStackOrder() { return m_departmentStackOrder; }
    const AttributeString &departmentStackOrder() const { return m_departmentStackOrder; }
    AttributeString &objectTypeStackOrder() { return m_objectTypeStackOrder; }
    const AttributeString &objectTypeStackOrder() const { return m_objectTypeStackOrder; }
    AttributeString &visibleObjectIds() { return m_visibleObjectIds; }
    const AttributeString &visibleObjectIds() const { return m_visibleObjectIds; }
    AttributeString &cropShape() { return m_cropShape; }
    const AttributeString &cropShape() const { return m_cropShape; }
    // JSON of the scope of the last completed render; empty until one completed.
    AttributeString &completedScopeSnapshot() { return m_completedScopeSnapshot; }
    const AttributeString &completedScopeSnapshot() const { return m_completedScopeSnapshot; }

Q_SIGNALS:
    void cropEditChanged();
    void cropEditRejected(const QString &reason);
    void visibleObjectIndexChanged();
    void visibleObjectIndexInvalidated();
    void manualRenderRequested();

private:
    double effectiveScale() const;
    // Applies one vertex edit to the edit path; false (with the rejection signal) when the
    // result does not validate.
    bool applyEditVertices(const QList<QPointF> &vertices);
    QList<QPointF> editVertices() const;
    // The persistent form of a snapshot text: projected footprints and repeated footprint
    // points removed.
    static QString persistentSnapshotText(const QString &text);

    AttributeFloat m_width{2000.0};
    AttributeFloat m_height{1500.0};
    AttributeFloat m_sourceScale{50.0};
    AttributeFloat m_dpi{254.0};
    AttributeVector m_sourceCenter;
    AttributeBool m_showLabel{true};
    AttributeString m_sourceKind;
    AttributeString m_projection;
    AttributeString m_renderAs;
    AttributeVector m_cameraTarget;
    AttributeFloat m_cameraYaw;
    AttributeFloat m_cameraPitch;
    AttributeFloat m_cameraDistance{10000.0};
    AttributeInt m_cameraRevision;
    AttributeInt m_cropRevision;
    AttributeInt m_backgroundColor{qint32(0xFFFFFFFFu)};
    AttributeString m_designLayerVisibility;
    AttributeString m_objectTypeVisibility;
    AttributeString m_departmentVisibility;
    AttributeString m_designLayerStackOrder;
    AttributeString m_departmentStackOrder;
    AttributeString m_objectTypeStackOrder;
    AttributeString m_visibleObjectIds;
    AttributeString m_cropShape;
    AttributeString m_completedScopeSnapshot;

    // The crop edit under way (run time only).
    bool m_cropEditing = false;
    CropPath m_editPath;
    QRectF m_editStartBounds;
    double m_editStartDistance = 0.0;

    // Scope state of this run and caches keyed by the snapshot text they were built from.
    bool m_hasScopeSnapshot = false;
    bool m_indexStale = true;
    mutable QString m_parsedText;
    mutable ScopeSnapshot m_parsed;
    mutable bool m_parsedValid = false;
    mutable QString m_candidateText;
    mutable QSet<UniqueId> m_candidates;
    mutable bool m_candidatesValid = false;
    mutable QString m_indexText;
    mutable QHash<UniqueId, int> m_index;
    mutable ScopeSnapshot m_indexSnapshot;
    mutable bool m_indexValid = false;
    mutable size_t m_persistHash = 0;
    mutable qsizetype m_persistLength = -1;
    mutable QString m_persistText;
};

} // namespace Tavrin
