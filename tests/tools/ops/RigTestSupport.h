#pragma once

// Small rigs for the operation tests: straight box truss around a plan equipment object and
// lighting devices hung directly on its bottom chords.

#include "core/AttributeDefinition.h"
#include "core/Document.h"
#include "scene/data/Connection.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigConnections.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/ChordSnap.h"

#include <QVariant>

namespace OpsTest {

inline void addLeaf(Tavrin::DocumentObject *object, const QString &key, const QVariant &value)
{
    Tavrin::AttributeDefinition leaf;
    leaf.key = key;
    leaf.type = value.typeId() == QMetaType::QString ? Tavrin::AttributeType::Text
                                                     : Tavrin::AttributeType::Float;
    object->addDynamicAttribute(leaf)->fromVariant(value);
}

// A truss of the given length (width and height 3000, 48 mm chords) centred at the point and
// turned by the angle about Z.
inline Tavrin::RigMemberObject *addTruss(Tavrin::Document &doc, const glm::dvec3 &centre,
                                         double angle = 0.0, double length = 20000.0)
{
    auto *plan = doc.addObject<Tavrin::EquipmentObject>();
    addLeaf(plan, QStringLiteral("length"), length);
    addLeaf(plan, QStringLiteral("width"), 3000.0);
    addLeaf(plan, QStringLiteral("height"), 3000.0);
    addLeaf(plan, QStringLiteral("chordDiameter"), 480.0);
    addLeaf(plan, QStringLiteral("crossSectionShape"), QStringLiteral("Square"));
    return Tavrin::RigMemberObject::wrapGeneric(&doc, plan, centre, angle);
}

// A device hung directly by its origin at fraction t of the truss's first bottom chord.
inline Tavrin::LightingDevice *addHungDevice(Tavrin::Document &doc, Tavrin::RigMemberObject *truss,
                                             double t)
{
    auto *device = doc.addObject<Tavrin::LightingDevice>();
    const std::optional<Tavrin::ChordSnap> snap =
        Tavrin::chordSnapAt(truss, t, Tavrin::RigMemberObject::BottomChords, 0);
    device->location().setValue({snap->point.x(), snap->point.y(), snap->height});
    Tavrin::attachToChord(device, *snap, &doc, false, glm::dvec3(0.0));
    return device;
}

inline Tavrin::Connection *firstHang(Tavrin::Document &doc, Tavrin::SceneObject *object)
{
    const auto hangs = Tavrin::hangingConnectionsOf(&doc, object);
    return hangs.empty() ? nullptr : hangs.front();
}

} // namespace OpsTest
