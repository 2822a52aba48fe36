#include "scene/objects/2d/DataTagInstance.h"

namespace Tavrin {

DataTagInstance::DataTagInstance() = default;
DataTagInstance::~DataTagInstance() = default;

QString DataTagInstance::typeName() const
{
    return QStringLiteral("DataTagInstance");
}

void DataTagInstance::buildFromStyle(Document *) {}

void DataTagInstance::syncToStyle(Document *) {}

} // namespace Tavrin
