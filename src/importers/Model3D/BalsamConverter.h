#pragma once

#include "importers/Model3D/ModelConversionResult.h"

#include <QByteArray>
#include <QString>

namespace Tavrin {

// Converts a model held in memory into Qt Quick 3D files (one .qml scene, one .mesh per part
// under "meshes") by running Qt's balsam tool as a child process in a folder the caller owns.
// Writes only into that folder and deletes nothing. Stateless apart from the tool's path,
// found once per process; callable on any thread.
class BalsamConverter
{
public:
    using Result = ModelConversionResult;

    // TAVRIN_BALSAM_PATH when it names a file, else "balsam" in Qt's tools folder, Qt's
    // binaries folder or the application's folder. Searched on the first call only; empty
    // when not found (and a warning logged, once).
    static QString executablePath();

    // The search behind executablePath, run afresh; nothing is logged.
    static QString searchExecutable();

    // Blocks until the tool ends: at most 5 s to start and 2 min to finish.
    static Result convert(const QByteArray &bytes, const QString &format, const QString &outputDir);
};

} // namespace Tavrin
