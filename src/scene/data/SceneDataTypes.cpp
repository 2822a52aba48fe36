#include "scene/data/SceneDataTypes.h"

#include "core/DocumentObjectFactory.h"
#include "scene/data/Asset.h"
#include "scene/data/AutoRigSetup.h"
#include "scene/data/Connection.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ProceduralActor.h"
#include "scene/data/ProjectInfo.h"

namespace Tavrin {

void registerSceneDataTypes()
{
    DocumentObjectFactory::registerType(QStringLiteral("DesignLayer"),
                                        [] { return new DesignLayer; });
    DocumentObjectFactory::registerType(QStringLiteral("ObjectType"),
                                        [] { return new ObjectType; });
    DocumentObjectFactory::registerType(QStringLiteral("Department"),
                                        [] { return new Department; });
    DocumentObjectFactory::registerType(QStringLiteral("Connection"),
                                        [] { return new Connection; });
    DocumentObjectFactory::registerType(QStringLiteral("Asset"), [] { return new Asset; });
    DocumentObjectFactory::registerType(QStringLiteral("ProceduralActor"),
                                        [] { return new ProceduralActor; });
    DocumentObjectFactory::registerType(QStringLiteral("AutoRigSetup"),
                                        [] { return new AutoRigSetup; });
    DocumentObjectFactory::registerType(QStringLiteral("ProjectInfo"),
                                        [] { return new ProjectInfo; });
}

} // namespace Tavrin
