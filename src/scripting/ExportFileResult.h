#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Tavrin::Scripting {

// What a host export reports back to the Python layer.
struct ExportFileResult
{
    bool ok = false;
    QString error;
    QStringList warnings;
    QStringList notes;
    QVariantMap counts; // what was written, by kind
};

} // namespace Tavrin::Scripting
