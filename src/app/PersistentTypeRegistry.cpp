#include "app/PersistentTypeRegistry.h"

#include "core/DocumentObjectFactory.h"
#include "scene/assets/SceneAssetHooks.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/reports/SceneReportTypes.h"

#include <QtDebug>

namespace Tavrin {

const QStringList &PersistentTypeRegistry::typeNames()
{
    static const QStringList names = {
        QStringLiteral("Actor"),
        QStringLiteral("ObjectType"),
        QStringLiteral("Department"),
        QStringLiteral("AutoRigSetup"),
        QStringLiteral("DesignLayer"),
        QStringLiteral("ArcObject"),
        QStringLiteral("Asset"),
        QStringLiteral("CircleObject"),
        QStringLiteral("SphereObject"),
        QStringLiteral("Connection"),
        QStringLiteral("EllipseObject"),
        QStringLiteral("LineObject"),
        QStringLiteral("PolylineObject"),
        QStringLiteral("SplineObject"),
        QStringLiteral("ProceduralActor"),
        QStringLiteral("RectangleObject"),
        QStringLiteral("PdfObject"),
        QStringLiteral("ImageObject"),
        QStringLiteral("SceneGroup"),
        QStringLiteral("SceneObject3D"),
        QStringLiteral("ComputedGeometryObject"),
        QStringLiteral("SceneObject2D3D"),
        QStringLiteral("RigMemberObject"),
        QStringLiteral("StageObject"),
        QStringLiteral("SpeakerObject"),
        QStringLiteral("SpeakerArrayObject"),
        QStringLiteral("HoistObject"),
        QStringLiteral("SoftGoodsObject"),
        QStringLiteral("LeaderObject"),
        QStringLiteral("TextObject"),
        QStringLiteral("DimensionLinearObject"),
        QStringLiteral("DimensionAlignedObject"),
        QStringLiteral("DimensionRadiusObject"),
        QStringLiteral("PointObject"),
        QStringLiteral("ConstructionLineObject"),
        QStringLiteral("HatchObject"),
        QStringLiteral("PaperProperties"),
        QStringLiteral("ProjectInfo"),
        QStringLiteral("Viewport"),
        QStringLiteral("GeneralSceneDescription"),
        QStringLiteral("CompositeObject"),
        QStringLiteral("TitleBlock"),
        QStringLiteral("TitleBlockInstance"),
        QStringLiteral("TitleBlockLayout"),
        QStringLiteral("DataTag"),
        QStringLiteral("DataTagInstance"),
        QStringLiteral("Annotation"),
        QStringLiteral("ScaleBar"),
        QStringLiteral("EquipmentObject"),
        QStringLiteral("AssetInstance"),
        QStringLiteral("LightingDevice"),
        QStringLiteral("FixtureSymbol"),
        QStringLiteral("LightingAccessory"),
        QStringLiteral("Schedule"),      // ScheduleObject
        QStringLiteral("ScheduleTable"), // ScheduleTableObject
    };
    return names;
}

void PersistentTypeRegistry::registerAll()
{
    // One call per library, in the order in which each library's first type appears in the
    // list above. A library that brings new persistent types adds its call here; libraries
    // that only install hooks into lower modules (after-load fix-ups) follow.
    registerSceneObjectTypes();
    registerSceneDataTypes();
    registerPrimitiveTypes();
    registerSceneReportTypes();
    registerSceneAssetHooks();

    const QStringList &known = typeNames();
    for (const QString &name : DocumentObjectFactory::registeredTypes()) {
        if (!known.contains(name)) {
            qWarning().noquote() << QStringLiteral(
                                        "PersistentTypeRegistry: \"%1\" is registered but is not a "
                                        "persistent type")
                                        .arg(name);
        }
    }
}

QStringList PersistentTypeRegistry::missingTypeNames()
{
    const QStringList registered = DocumentObjectFactory::registeredTypes();
    QStringList missing;
    for (const QString &name : typeNames()) {
        if (!registered.contains(name)) {
            missing.append(name);
        }
    }
    return missing;
}

} // namespace Tavrin
