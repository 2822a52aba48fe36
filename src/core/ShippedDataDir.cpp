#include "core/ShippedDataDir.h"

#include <QCoreApplication>
#include <QDir>

namespace Tavrin {

QString shippedDataDir()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (exeDir.endsWith(QLatin1String(".app/Contents/MacOS"))) {
        return QDir::cleanPath(exeDir + QStringLiteral("/../Resources"));
    }
    return exeDir;
}

} // namespace Tavrin
