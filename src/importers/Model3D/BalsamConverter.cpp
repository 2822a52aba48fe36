#include "importers/Model3D/BalsamConverter.h"

#include "importers/Model3D/ConversionFolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>

namespace Tavrin {

namespace {

constexpr int kStartTimeoutMs = 5000;
constexpr int kFinishTimeoutMs = 120000;

QStringList searchedFolders()
{
    QStringList folders;
#ifdef TAVRIN_QT_TOOLS_DIR
    folders.append(QStringLiteral(TAVRIN_QT_TOOLS_DIR));
#else
    folders.append(QString());
#endif
    folders.append(QLibraryInfo::path(QLibraryInfo::BinariesPath));
    folders.append(QCoreApplication::applicationDirPath());
    return folders;
}

// The child inherits our environment; balsam aborts without a display unless told to render
// offscreen, and a headless machine has none.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return environment;
}

} // namespace

QString BalsamConverter::searchExecutable()
{
    const QString fromEnvironment = qEnvironmentVariable("TAVRIN_BALSAM_PATH");
    if (!fromEnvironment.isEmpty() && QFileInfo(fromEnvironment).isFile()) {
        return fromEnvironment;
    }
    for (const QString &folder : searchedFolders()) {
        if (folder.isEmpty()) {
            continue;
        }
        const QFileInfo candidate(QDir(folder).filePath(QStringLiteral("balsam")));
        if (candidate.isFile()) {
            return candidate.absoluteFilePath();
        }
    }
    return {};
}

QString BalsamConverter::executablePath()
{
    static const QString path = [] {
        const QString found = searchExecutable();
        if (found.isEmpty()) {
            qWarning().noquote() << "[balsam] executable not found (looked in $TAVRIN_BALSAM_PATH,"
                                 << searchedFolders().join(QStringLiteral(", "))
                                 << ") — imported 3D models will not render on this branch";
        }
        return found;
    }();
    return path;
}

BalsamConverter::Result BalsamConverter::convert(const QByteArray &bytes, const QString &format,
                                                 const QString &outputDir)
{
    Result result;
    const QString tool = executablePath();
    if (tool.isEmpty()) {
        result.error = QStringLiteral("balsam executable not found");
        return result;
    }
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
    const QString absoluteDir = QDir(outputDir).absolutePath();
    QProcess process;
    process.setWorkingDirectory(absoluteDir);
    process.setProcessEnvironment(childEnvironment());
    process.start(tool, {QStringLiteral("--outputPath"), absoluteDir, sourcePath});
    if (!process.waitForStarted(kStartTimeoutMs)) {
        result.error = QStringLiteral("balsam failed to start: %1").arg(process.errorString());
        qWarning().noquote() << "[balsam]" << result.error;
        return result;
    }
    const bool finished = process.waitForFinished(kFinishTimeoutMs);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const int exitCode = finished ? process.exitCode() : 0;
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        result.error = QStringLiteral("balsam convert failed (exit %1): %2")
                           .arg(exitCode)
                           .arg(QString::fromUtf8(process.readAllStandardError()).trimmed());
        qWarning().noquote() << "[balsam]" << result.error << "for" << sourcePath;
        return result;
    }
    if (!ConversionFolder::collect(outputDir, "[balsam]", &result)) {
        return result;
    }
    result.ok = true;
    qInfo().noquote().nospace() << "[balsam] converted " << sourcePath << " -> "
                                << QFileInfo(result.qmlPath).fileName() << " ("
                                << result.meshFiles.size() << " part mesh(es)) in "
                                << timer.elapsed() << "ms";
    return result;
}

} // namespace Tavrin
