#include "importers/Model3D/InProcessConverter.h"

#include "importers/Model3D/ConversionFolder.h"

// One of the two places that use Qt Quick 3D's private API (the other is MeshAssetTriangles):
// Qt 6.4 offers its asset import only as private classes.
#include <QtQuick3DAssetImport/private/qssgassetimportmanager_p.h>

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>

namespace Tavrin {

namespace {

QMutex &importMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

InProcessConverter::Result InProcessConverter::convert(const QByteArray &bytes,
                                                       const QString &format,
                                                       const QString &outputDir)
{
    Result result;
    if (bytes.isEmpty()) {
        result.error = QStringLiteral("empty model bytes");
        return result;
    }
    QString sourcePath;
    if (!ConversionFolder::writeSource(bytes, format, outputDir, &sourcePath, &result.error)) {
        return result;
    }

    QElapsedTimer timer;
    timer.start();
    QString importError;
    bool imported = false;
    {
        const QMutexLocker lock(&importMutex());
        QSSGAssetImportManager manager;
        imported = manager.importFile(sourcePath, QDir(QDir(outputDir).absolutePath()),
                                      &importError) == QSSGAssetImportManager::ImportState::Success;
    }
    if (!imported) {
        result.error = QStringLiteral("in-process convert failed: %1").arg(importError);
        qWarning().noquote() << "[import3d]" << result.error << "for" << sourcePath;
        return result;
    }
    if (!ConversionFolder::collect(outputDir, "[import3d]", &result)) {
        return result;
    }
    result.ok = true;
    qInfo().noquote().nospace() << "[import3d] converted " << sourcePath << " -> "
                                << QFileInfo(result.qmlPath).fileName() << " ("
                                << result.meshFiles.size() << " part mesh(es)) in "
                                << timer.elapsed() << "ms (in-process)";
    return result;
}

} // namespace Tavrin
