#pragma once

#include "core/UniqueId.h"

#include <QString>
#include <QVariantMap>

namespace Tavrin {

// An object a transaction deleted, with its state as at the start of the step.
struct ObjectDeletionRecord
{
    UniqueId objectId = UniqueId::null();
    QString typeName;
    QVariantMap fullState;
    // Handed in by the deleting operation; the document's own removals leave it null.
    UniqueId layerId = UniqueId::null();
};

} // namespace Tavrin
