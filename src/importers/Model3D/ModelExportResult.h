#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Tavrin {

struct ModelExportResult
{
    bool ok = false;
    QString error;
    QStringList warnings; // kept for the script layer; this export adds none
    QStringList notes;
    int objectCount = 0; // top-level objects that produced a part
    int meshCount = 0;
    int triangleCount = 0;
    int materialCount = 0;
    int skippedCount = 0; // top-level objects filtered out or without a part
    QByteArray glb;       // kept even when writing the file failed
};

} // namespace Tavrin
