#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/SchemaRef.h"
#include "core/UniqueId.h"
#include "scene/objects/other/RigDropTarget.h"
#include "scene/objects/other/SceneGroup.h"

#include <QList>

namespace Tavrin {

class Document;

// A hung lighting fixture: a group whose members are the fixture's plan and model parts and
// its FixtureSymbol data child. Its orientation frame child carries the half turn between
// hanging and standing and the turn of the fixture's mount, so the model parts below it show
// the fixture the right way up on its clamp.
class LightingDevice : public SceneGroup
{
    Q_OBJECT

public:
    // Objects of the old single-object form collected during one pass, removed together at
    // its end, and the schemas the migrated devices share.
    struct DeferredRemovals
    {
        QList<UniqueId> ids;
        QList<SchemaRef> sharedSchemas;
    };

    LightingDevice();
    ~LightingDevice() override;

    QString typeName() const override;
    // The group's copy with the orientation frame link pointed at the copy's own frame child
    // (null when that child was not copied), then posed; null when the copy is no device.
    SceneObject *duplicate(Document *document) override;

    // Moves a device saved in the old form (schema values on the device itself) to its data
    // child. Devices of this build are never in the old form, so nothing is migrated yet.
    bool migrateLegacyBag(DeferredRemovals &removals);
    // Deletes the collected objects in one removal.
    static void removeLegacyPlans(Document *document, DeferredRemovals &removals);

    // Poses the OrientFrame child from OrientMode, StandUpright and the current fixture mount
    // frame. A frame already within 1e-12 of its pose is not written.
    void applyOrientation();
    // Writes StandUpright and re-poses the frame; an equal value changes nothing.
    void setStandUpright(bool upright);

    // Moves rig point 0, the hang point, onto the target: the object that hangs (the chain
    // mount when the device has one, else the device) is re-hung on the target's host with its
    // hang point on the target's position, or let off the rig at that point when the target
    // names no host. Other indexes do nothing. The final flag is for live drags, which move
    // the same way here.
    void moveRigConnectionPoint(int index, const RigDropTarget &target, bool final);

    AttributeLink &orientFrame() { return m_orientFrame; }
    const AttributeLink &orientFrame() const { return m_orientFrame; }
    // 0: half turn when standing upright; 1: half turn when hanging; other values never turn.
    AttributeInt &orientMode() { return m_orientMode; }
    const AttributeInt &orientMode() const { return m_orientMode; }
    AttributeBool &standUpright() { return m_standUpright; }
    const AttributeBool &standUpright() const { return m_standUpright; }

    // The accessories fitted to the device (mount clamp or bracket, front accessories), in
    // slot order; each names the device as its owner.
    AttributeLinkList &accessories() { return m_accessories; }
    const AttributeLinkList &accessories() const { return m_accessories; }

    // True when the device shows the fixture in the fixture file's own pose.
    AttributeBool &authoredPose() { return m_authoredPose; }
    const AttributeBool &authoredPose() const { return m_authoredPose; }

private:
    AttributeLink m_orientFrame;
    AttributeInt m_orientMode{0};
    AttributeBool m_standUpright{false};
    AttributeBool m_authoredPose{false};
    AttributeLinkList m_accessories;
};

} // namespace Tavrin
