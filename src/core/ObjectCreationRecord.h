#pragma once

#include "core/UniqueId.h"

#include <QString>
#include <QVariantMap>

namespace Tavrin {

// An object a transaction created: enough to remove it on undo and rebuild it on redo.
struct ObjectCreationRecord
{
    UniqueId objectId = UniqueId::null();
    QString typeName;
    QVariantMap fullState;
};

} // namespace Tavrin
