#pragma once

#include "core/UniqueId.h"

#include <QString>
#include <QVariant>

namespace Tavrin {

class Attribute;

// The state of one attribute before the first change a transaction saw of it.
struct AttributeSnapshot
{
    // Null in a snapshot read back from the undo log; replay finds attributes by name.
    Attribute *attribute = nullptr;
    QVariant priorValue;
    UniqueId objectId = UniqueId::null();
    QString propertyName;
    quint32 priorModified = 0;
    // Position of the owner's prior "ModifiedAt" in Transaction::priorObjectTimes, or -1.
    qint32 priorTimeIndex = -1;
};

} // namespace Tavrin
