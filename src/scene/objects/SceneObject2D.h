#pragma once

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "scene/data/Appearance2D.h"
#include "scene/objects/EditHandle.h"
#include "scene/objects/SceneObject.h"

#include <QLineF>
#include <QList>
#include <QPointF>

namespace Tavrin {

// Base of every object drawn on the plan. Adds stroke and fill, the stretch behaviour used by
// stretched layouts, the extrusion height and one set of editing operations through which the
// vertex-editing tools and the extrusion code work on any plan object without knowing its
// kind. Every operation takes and gives local plane coordinates; tools convert with
// worldToLocal and open the undo step themselves.
class SceneObject2D : public SceneObject
{
    Q_OBJECT

public:
    enum StretchBehavior : qint32 {
        StretchDefault = 0,
        StretchStretch = 1,
        StretchPinToStart = 2,
        StretchPinToEnd = 3,
        StretchKeepCentred = 4,
    };

    // The values of StretchBehavior with the labels under which they are offered.
    static QList<QPair<qint32, QString>> stretchBehaviorOptions();

    SceneObject2D();
    ~SceneObject2D() override;

    QString typeName() const override;
    void compute2DGeometry() override;
    void compute3DGeometry() override;

    // The outline to extrude; segments is how many segments a curve may use for a full turn.
    virtual QList<QPointF> extrusionFootprintLocal(int segments) const;
    virtual bool extrusionFootprintClosed() const;
    virtual QList<EditHandle> editHandles() const;
    // Edge number = position in the list.
    virtual QList<QLineF> editEdgesLocal() const;
    virtual bool moveEditVertex(int index, const QPointF &local);
    virtual bool moveEditEdge(int index, const QPointF &start, const QPointF &end);
    virtual bool insertEditVertex(int index, const QPointF &local);
    virtual bool removeEditVertex(int index);
    // Called when an editing gesture ends, to bring the geometry into canonical form.
    virtual void normalizeAfterEdit();

    Appearance2D &appearance() { return m_appearance; }
    const Appearance2D &appearance() const { return m_appearance; }
    AttributeInt &stretchBehavior() { return m_stretchBehavior; }
    const AttributeInt &stretchBehavior() const { return m_stretchBehavior; }
    // Scene units; 0 means no solid.
    AttributeFloat &extrudeHeight() { return m_extrudeHeight; }
    const AttributeFloat &extrudeHeight() const { return m_extrudeHeight; }

protected:
    // Moves the origin onto the local point delta (Location through its setter); the subclass
    // then subtracts delta from its own geometry so the shape stays where it was.
    void shiftOriginLocal(const QPointF &delta);

private:
    Appearance2D m_appearance{*this};
    AttributeInt m_stretchBehavior;
    AttributeFloat m_extrudeHeight;
};

} // namespace Tavrin
