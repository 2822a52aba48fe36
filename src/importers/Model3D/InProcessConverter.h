#pragma once

#include "importers/Model3D/ModelConversionResult.h"

#include <QByteArray>
#include <QString>

namespace Tavrin {

// Converts a model held in memory into Qt Quick 3D files inside the process, through Qt Quick
// 3D's asset import library; the same files and result as BalsamConverter. Imports are
// serialised by one process-wide mutex held only around the import itself, so writing the
// source and listing the output overlap across threads. Writes only into the caller's folder.
class InProcessConverter
{
public:
    using Result = ModelConversionResult;

    static Result convert(const QByteArray &bytes, const QString &format, const QString &outputDir);
};

} // namespace Tavrin
