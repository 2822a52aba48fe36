#include "scene/objects/SceneObjectTypes.h"

#include "core/Document.h"
#include "core/DocumentObjectFactory.h"
#include "core/SystemDispatcher.h"
#include "scene/data/ClassCapabilitySystem.h"
#include "scene/data/DataTagFields.h"
#include "scene/data/PaperProperties.h"
#include "scene/objects/2d/Annotation.h"
#include "scene/objects/2d/DataTag.h"
#include "scene/objects/2d/ScaleBar.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "scene/objects/2d/Viewport.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/CompositeObject.h"
#include "scene/objects/other/ComputedGeometryObject.h"
#include "scene/objects/other/ComputedGeometrySystem.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigMemberObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"
#include "scene/objects/other/StageObject.h"

namespace Tavrin {

namespace {

bool hasSchema(const DocumentObject *object)
{
    return object && !object->schemaDefinitions().empty();
}

// Field values of a computed-geometry object live on its plan object, and those of any other
// group on its first member that carries a schema (a fixture's data child).
const DocumentObject *compositeFieldHost(const DocumentObject *object)
{
    if (const auto *computed = qobject_cast<const ComputedGeometryObject *>(object)) {
        if (hasSchema(computed->object2D().target())) {
            return computed->object2D().target();
        }
    }
    if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
        for (const DocumentObject *member : group->children().targets()) {
            if (hasSchema(member)) {
                return member;
            }
        }
    }
    return nullptr;
}

} // namespace

void registerSceneObjectTypes()
{
    DataTagFields::setCompositeHostHook(&compositeFieldHost);
    DocumentObjectFactory::registerType(QStringLiteral("GeneralSceneDescription"),
                                        [] { return new GeneralSceneDescription; });
    DocumentObjectFactory::registerType(QStringLiteral("PaperProperties"),
                                        [] { return new PaperProperties; });
    DocumentObjectFactory::registerType(QStringLiteral("SceneGroup"),
                                        [] { return new SceneGroup; });
    DocumentObjectFactory::registerType(QStringLiteral("CompositeObject"),
                                        [] { return new CompositeObject; });
    DocumentObjectFactory::registerType(QStringLiteral("SceneObject3D"),
                                        [] { return new SceneObject3D; });
    DocumentObjectFactory::registerType(QStringLiteral("ComputedGeometryObject"),
                                        [] { return new ComputedGeometryObject; });
    // The name older documents used; such objects are saved again under the current name.
    DocumentObjectFactory::registerType(QStringLiteral("SceneObject2D3D"),
                                        [] { return new ComputedGeometryObject; });
    DocumentObjectFactory::registerType(QStringLiteral("Actor"), [] { return new Actor; });
    DocumentObjectFactory::registerType(QStringLiteral("AssetInstance"),
                                        [] { return new AssetInstance; });
    DocumentObjectFactory::registerType(QStringLiteral("EquipmentObject"),
                                        [] { return new EquipmentObject; });
    DocumentObjectFactory::registerType(QStringLiteral("FixtureSymbol"),
                                        [] { return new FixtureSymbol; });
    DocumentObjectFactory::registerType(QStringLiteral("LightingDevice"),
                                        [] { return new LightingDevice; });
    DocumentObjectFactory::registerType(QStringLiteral("LightingAccessory"),
                                        [] { return new LightingAccessory; });
    DocumentObjectFactory::registerType(QStringLiteral("RigMemberObject"),
                                        [] { return new RigMemberObject; });
    DocumentObjectFactory::registerType(QStringLiteral("StageObject"),
                                        [] { return new StageObject; });
    DocumentObjectFactory::registerType(QStringLiteral("Viewport"), [] { return new Viewport; });
    DocumentObjectFactory::registerType(QStringLiteral("DataTag"), [] { return new DataTag; });
    DocumentObjectFactory::registerType(QStringLiteral("Annotation"),
                                        [] { return new Annotation; });
    DocumentObjectFactory::registerType(QStringLiteral("ScaleBar"), [] { return new ScaleBar; });
    DocumentObjectFactory::registerType(QStringLiteral("ScheduleTable"),
                                        [] { return new ScheduleTableObject; });
}

namespace {

bool notifyGeometryInput(Document &document, const UniqueId &input, int change,
                         QList<UniqueId> *regenerated)
{
    auto *system = document.systems()->findSystem<ComputedGeometrySystem>();
    if (!system) {
        return false;
    }
    system->inputChanged(document, input,
                         change == 0 ? ComputedGeometryOwner::InputEdited
                                     : ComputedGeometryOwner::InputRestored,
                         regenerated);
    return true;
}

QList<DocumentObject *> groupDescendants(DocumentObject *object)
{
    QList<DocumentObject *> result;
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        const QList<SceneObject *> members = group->descendantSceneObjects();
        result.reserve(members.size());
        for (SceneObject *member : members) {
            result.append(member);
        }
    }
    return result;
}

} // namespace

void registerSceneObjectSystems()
{
    ComputedGeometrySystem::registerAsDefault();
    ClassCapabilitySystem::setNotifyHooks({&notifyGeometryInput, &groupDescendants});
}

} // namespace Tavrin
