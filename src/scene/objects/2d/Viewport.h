#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeString.h"
#include "core/UniqueId.h"
#include "scene/objects/SceneObject2D.h"

#include <QList>
#include <QPointF>

namespace Tavrin {

// A view of the model placed on a sheet. So far only what the canvases, dimensions and reports
// ask of it: its type name (the design canvas refuses viewports), the source scale and the
// scope its last completed render showed, read from the stored snapshot; framing, camera and
// the writing of snapshots come with the paperwork objects.
class Viewport : public SceneObject2D
{
    Q_OBJECT

public:
    // One object a render showed.
    struct ScopeRecord
    {
        UniqueId objectId = UniqueId::null();
        UniqueId sourceContainerId = UniqueId::null();
        UniqueId ownerId = UniqueId::null();
        UniqueId instanceId = UniqueId::null();
        QString featureId;
        QString metadata;
        QList<QPointF> footprint;
    };
    // What the last completed render showed, in the producer's order.
    struct ScopeSnapshot
    {
        int version = 1;
        QString sourceKind;
        QString projection;
        qint64 cameraRevision = 0;
        qint64 cropRevision = 0;
        QList<ScopeRecord> records;
    };

    Viewport();
    ~Viewport() override;

    QString typeName() const override;

    // Whether the stored scope snapshot lists the id as shown. No snapshot is stored in a run
    // yet, so nothing is listed.
    bool scopeContains(const UniqueId &id) const;
    // The stored snapshot read back: text that is no JSON object gives an empty snapshot of
    // version 1; records without an object id are dropped.
    ScopeSnapshot scopeSnapshot() const;

    // Source units shown per paper unit; readers treat 0 or less as 1.
    AttributeFloat &sourceScale() { return m_sourceScale; }
    const AttributeFloat &sourceScale() const { return m_sourceScale; }
    // JSON of the scope of the last completed render; empty until one completed.
    AttributeString &completedScopeSnapshot() { return m_completedScopeSnapshot; }
    const AttributeString &completedScopeSnapshot() const { return m_completedScopeSnapshot; }

private:
    AttributeFloat m_sourceScale{50.0};
    AttributeString m_completedScopeSnapshot;
};

} // namespace Tavrin
