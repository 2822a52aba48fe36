#pragma once

#include "importers/Model3D/ModelAabb.h"

#include <QString>
#include <QStringList>

namespace Tavrin {

// What one background conversion of the converted-model cache hands back to the GUI thread.
struct BalsamJob
{
    bool ok = false;
    QString error;
    QString qmlPath;
    QStringList meshFiles;
    ModelAabb bounds; // computed only when ok
    qint64 elapsedNs = 0;
};

} // namespace Tavrin
