#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Tavrin::Scripting {

// What a host import without dialogs reports back to the Python layer.
struct ImportFileResult
{
    bool ok = false;
    QString error;
    QList<UniqueId> createdIds; // the created top-level objects
    QString summary;            // the import's report as the user sees it
    QStringList warnings;
};

} // namespace Tavrin::Scripting
