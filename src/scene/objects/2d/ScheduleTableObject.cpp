#include "scene/objects/2d/ScheduleTableObject.h"

namespace Tavrin {

ScheduleTableObject::ScheduleTableObject() = default;
ScheduleTableObject::~ScheduleTableObject() = default;

QString ScheduleTableObject::typeName() const
{
    return QStringLiteral("ScheduleTable");
}

} // namespace Tavrin
