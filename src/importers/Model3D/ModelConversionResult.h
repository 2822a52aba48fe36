#pragma once

#include <QString>
#include <QStringList>

namespace Tavrin {

// What a conversion into Qt Quick 3D files left in its output folder.
struct ModelConversionResult
{
    bool ok = false;       // the conversion ran and at least one .qml file exists
    QString error;         // empty on success
    QString qmlPath;       // absolute path of the first .qml by name; empty on failure
    QStringList meshFiles; // "meshes/<name>.mesh", relative to the output folder, by name
};

} // namespace Tavrin
