#pragma once

#include "core/AttributeBool.h"
#include "core/SchemaRef.h"
#include "core/UniqueId.h"
#include "scene/objects/other/SceneGroup.h"

#include <QList>

namespace Tavrin {

class Document;

// A hung lighting fixture: a group whose members are the fixture's plan and model parts and
// its FixtureSymbol data child.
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

    // Moves a device saved in the old form (schema values on the device itself) to its data
    // child. Devices of this build are never in the old form, so nothing is migrated yet.
    bool migrateLegacyBag(DeferredRemovals &removals);
    // Deletes the collected objects in one removal.
    static void removeLegacyPlans(Document *document, DeferredRemovals &removals);

    // True when the device shows the fixture in the fixture file's own pose.
    AttributeBool &authoredPose() { return m_authoredPose; }
    const AttributeBool &authoredPose() const { return m_authoredPose; }

private:
    AttributeBool m_authoredPose{false};
};

} // namespace Tavrin
