#include "scene/objects/other/LightingDevice.h"

#include "core/Document.h"
#include "scene/data/Connection.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/FixtureMounts.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/RigConnections.h"

#include <QHash>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin {

LightingDevice::LightingDevice()
{
    addAttribute(&m_orientFrame, QStringLiteral("OrientFrame"));
    addAttribute(&m_orientMode, QStringLiteral("OrientMode"));
    addAttribute(&m_standUpright, QStringLiteral("StandUpright"));
    addAttribute(&m_authoredPose, QStringLiteral("AuthoredPose"));
    addAttribute(&m_accessories, QStringLiteral("Accessories"));
}

LightingDevice::~LightingDevice() = default;

QString LightingDevice::typeName() const
{
    return QStringLiteral("LightingDevice");
}

namespace {

bool differs(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return std::abs(a.x - b.x) > 1e-12 || std::abs(a.y - b.y) > 1e-12 ||
           std::abs(a.z - b.z) > 1e-12;
}

// Pairs each source object with its copy by walking both trees in step; children are paired
// by position. An object met twice keeps its first copy.
void mapCopies(const SceneObject *source, SceneObject *copy, QHash<UniqueId, SceneObject *> &map)
{
    if (!source || !copy || map.contains(source->id())) {
        return;
    }
    map.insert(source->id(), copy);
    const auto *sourceGroup = qobject_cast<const SceneGroup *>(source);
    const auto *copyGroup = qobject_cast<const SceneGroup *>(copy);
    if (!sourceGroup || !copyGroup) {
        return;
    }
    const std::vector<DocumentObject *> from = sourceGroup->children().targets();
    const std::vector<DocumentObject *> to = copyGroup->children().targets();
    for (size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
        mapCopies(qobject_cast<const SceneObject *>(from[i]), qobject_cast<SceneObject *>(to[i]),
                  map);
    }
}

} // namespace

SceneObject *LightingDevice::duplicate(Document *document)
{
    auto *copy = qobject_cast<LightingDevice *>(SceneGroup::duplicate(document));
    if (!copy) {
        return nullptr;
    }
    // The cloned link still names this device's frame; left so, posing the copy would turn
    // the source fixture.
    QHash<UniqueId, SceneObject *> copies;
    mapCopies(this, copy, copies);
    copy->m_orientFrame.setLink(copies.value(m_orientFrame.targetId(), nullptr));
    // Accessories are not copied with the device; the copy starts bare.
    copy->m_accessories.clearLinks();
    copy->applyOrientation();
    return copy;
}

void LightingDevice::applyOrientation()
{
    auto *frame = qobject_cast<SceneObject *>(m_orientFrame.target());
    if (!frame) {
        return;
    }
    const int mode = m_orientMode.value();
    const bool upright = m_standUpright.value();
    const double flip =
        ((mode == 0 && upright) || (mode == 1 && !upright)) ? glm::pi<double>() : 0.0;
    glm::dvec3 location(0.0);
    glm::dvec3 rotation(flip, 0.0, 0.0);
    if (!upright) {
        const glm::dmat4 mount = fixtureMountFrameLocal(this);
        if (mount != glm::dmat4(1.0)) {
            const Transform3D pose = decomposeTransform(mount * rotationX(flip));
            location = pose.location;
            rotation = pose.rotation;
        }
    }
    if (differs(frame->location().value(), location)) {
        frame->location().setValue(location);
    }
    if (differs(frame->rotation().value(), rotation)) {
        frame->rotation().setValue(rotation);
    }
}

void LightingDevice::setStandUpright(bool upright)
{
    if (m_standUpright.value() == upright) {
        return;
    }
    m_standUpright.setValue(upright);
    applyOrientation();
}

bool LightingDevice::migrateLegacyBag(DeferredRemovals &removals)
{
    Q_UNUSED(removals);
    return false;
}

void LightingDevice::removeLegacyPlans(Document *document, DeferredRemovals &removals)
{
    if (document && !removals.ids.isEmpty()) {
        document->removeObjects(removals.ids);
    }
    removals.ids.clear();
}

void LightingDevice::moveRigConnectionPoint(int index, const RigDropTarget &target, bool final)
{
    (void) final;
    Document *doc = document();
    if (index != 0 || !doc) {
        return;
    }
    SceneObject *mover = chainMountOf(this);
    if (!mover) {
        mover = this;
    }
    const std::vector<Connection *> hangs = hangingConnectionsOf(doc, mover);
    const glm::dvec3 offset = !hangs.empty()  ? hangs.front()->fromPoint().value()
                              : mover == this ? fixtureMountLocal(this)
                                              : glm::dvec3(0.0);
    rehostHangingConnection(doc, mover, target, offset, true);
}

} // namespace Tavrin
