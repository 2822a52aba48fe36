#include "app/PythonRunMode.h"

#include "app/CommandLine.h"
#include "core/Document.h"
#include "scripting/PythonRuntime.h"
#include "scripting/ScriptRunner.h"
#include "storage/DocumentStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <cstdio>
#include <filesystem>

namespace Tavrin {

namespace {

const QString kFlag = QStringLiteral("--python-run");

void writeTo(FILE *stream, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
    std::fflush(stream);
}

void setError(QString *errorText, const QString &text)
{
    if (errorText) {
        *errorText = text;
    }
}

} // namespace

bool PythonRunMode::saveDocumentAs(Document *document, const QString &path, QString *errorText)
{
    if (!document || path.isEmpty()) {
        setError(errorText, QStringLiteral("no document or no path"));
        return false;
    }
    const QFileInfo target(path);
    // A store opened on an existing file writes its tables into it; build the new file beside
    // the target and move it into place only when it is complete.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.tavrin-save-XXXXXX"));
    if (!temporary.open()) {
        setError(errorText, temporary.errorString());
        return false;
    }
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    {
        DocumentStore store;
        if (!store.open(temporaryPath) || !store.save(document)) {
            setError(errorText, store.lastError());
            return false;
        }
        store.close();
    }
    // A temporary file is private to its owner; a document is an ordinary file.
    QFile::setPermissions(temporaryPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther);
    // Replaces an older file in one step: there is never a moment without either file.
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(temporaryPath).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), failure);
    if (failure) {
        setError(errorText, QStringLiteral("cannot write %1: %2")
                                .arg(target.absoluteFilePath(),
                                     QString::fromLocal8Bit(failure.message().c_str())));
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

Scripting::ScriptHost PythonRunMode::headlessHost(Document *document)
{
    Scripting::ScriptHost host;
    host.activeDocument = [document] { return document; };
    host.saveDocumentAs = [document](const QString &path) {
        return saveDocumentAs(document, path);
    };
    return host;
}

int PythonRunMode::run(const QStringList &arguments)
{
    int flag = CommandLine::indexOf(arguments, kFlag, 1);
    if (flag < 0) {
        flag = CommandLine::indexOf(arguments, kFlag, 0);
    }
    if (flag < 0 || flag + 1 >= arguments.size()) {
        writeTo(stderr, QStringLiteral("usage: --python-run <file.py> [args...]\n"));
        return NoScript;
    }
    const QString scriptPath = QFileInfo(arguments.at(flag + 1)).absoluteFilePath();
    // Opened before the interpreter starts: a missing file costs no start-up.
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        writeTo(stderr, QStringLiteral("cannot read %1\n").arg(scriptPath));
        return NoScript;
    }
    QString startError;
    if (!Scripting::initialize(&startError)) {
        writeTo(stderr, QStringLiteral("Python could not start: %1\n").arg(startError));
        return Failure;
    }

    int exitCode = Failure;
    {
        Document document;
        Scripting::g_scriptHost = headlessHost(&document);

        // A JSON array of strings is a valid Python list literal.
        const QByteArray argv = QJsonDocument(QJsonArray::fromStringList(arguments.mid(flag + 1)))
                                    .toJson(QJsonDocument::Compact);
        Scripting::runScript(
            &document, QStringLiteral("import sys\nsys.argv = %1\n").arg(QString::fromUtf8(argv)),
            QStringLiteral("Python: argv"));

        Scripting::RunOptions options;
        options.label = QStringLiteral("Python: run");
        options.filename = scriptPath;
        options.budgetMs = -1;
        const Scripting::ScriptResult result =
            Scripting::runScript(&document, QString::fromUtf8(script.readAll()), options);
        writeTo(stdout, result.output);
        if (!result.ok) {
            writeTo(stderr, result.error + QLatin1Char('\n'));
        }
        exitCode = result.ok ? Success : Failure;

        Scripting::shutdown();
        Scripting::g_scriptHost = Scripting::ScriptHost();
    }
    return exitCode;
}

} // namespace Tavrin
