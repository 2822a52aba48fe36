#include "scene/reports/SceneReportTypes.h"

#include "core/DocumentObjectFactory.h"
#include "scene/data/DataTagFields.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

namespace Tavrin {

void registerSceneReportTypes()
{
    DocumentObjectFactory::registerType(QStringLiteral("Schedule"),
                                        [] { return new ScheduleObject; });
    DataTagFields::setDisplayHook(&ScheduleQuery::attributeDisplay);
}

} // namespace Tavrin
