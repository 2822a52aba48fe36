#include "importers/Model3D/ConversionFolder.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtEndian>

namespace Tavrin {

namespace {

constexpr quint32 kGlbMagic = 0x46546C67;
constexpr quint32 kJsonChunk = 0x4E4F534A;

// Every "uri" member anywhere in the document: glTF 2.0 keeps them in arrays of buffers and
// images, glTF 1.0 also in dictionaries of shaders.
QString firstOutsideUri(const QJsonValue &value)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            const QString found = firstOutsideUri(item);
            if (!found.isEmpty()) {
                return found;
            }
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("uri") && it.value().isString()) {
                const QString uri = it.value().toString();
                if (!uri.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
                    return uri.isEmpty() ? QStringLiteral("(empty uri)") : uri;
                }
            } else {
                const QString found = firstOutsideUri(it.value());
                if (!found.isEmpty()) {
                    return found;
                }
            }
        }
    }
    return {};
}

// The JSON chunk of a binary glTF, or null when the container is not one.
QByteArray glbJson(const QByteArray &bytes)
{
    if (bytes.size() < 20 || qFromLittleEndian<quint32>(bytes.constData()) != kGlbMagic) {
        return {};
    }
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 12);
    if (qFromLittleEndian<quint32>(bytes.constData() + 16) != kJsonChunk ||
        qint64(length) > bytes.size() - 20) {
        return QByteArray("");
    }
    return bytes.mid(20, length);
}

bool looksLikeJsonText(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    for (char c : std::as_const(bytes)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        return c == '{';
    }
    return false;
}

QStringList filesByName(const QDir &dir, const QString &pattern)
{
    return dir.entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace

QString ConversionFolder::sourceExtension(const QString &format)
{
    QString extension;
    for (const QChar c : format.toLower()) {
        if (c.isLetterOrNumber()) {
            extension.append(c);
        }
    }
    return extension.isEmpty() ? QStringLiteral("glb") : extension;
}

QString ConversionFolder::refusal(const QByteArray &bytes, const QString &extension)
{
    const bool claimsGltf = extension == QLatin1String("gltf") || extension == QLatin1String("glb");
    // Bytes that are neither a binary container nor JSON text are no glTF to any reader.
    QByteArray json = glbJson(bytes);
    if (json.isNull() && looksLikeJsonText(bytes)) {
        json = bytes;
    }
    if (json.isNull()) {
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // assimp's reader is more forgiving than Qt's; what Qt cannot check is not handed on.
        return claimsGltf || !glbJson(bytes).isNull()
                   ? QStringLiteral("its glTF JSON cannot be read, so the files it names "
                                    "cannot be checked")
                   : QString();
    }
    const QString uri = firstOutsideUri(document.object());
    return uri.isEmpty() ? QString()
                         : QStringLiteral("the model refers to the file \"%1\"; only "
                                          "embedded data: content is read")
                               .arg(uri);
}

bool ConversionFolder::writeSource(const QByteArray &bytes, const QString &format,
                                   const QString &outputDir, QString *sourcePath,
                                   QString *errorText)
{
    const QString extension = sourceExtension(format);
    QDir dir(outputDir);
    const QString path = dir.absoluteFilePath(QStringLiteral("source.") + extension);
    const QString refused = refusal(bytes, extension);
    if (!refused.isEmpty()) {
        *errorText = QStringLiteral("refused %1: %2").arg(path, refused);
        return false;
    }
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath())) {
        *errorText = QStringLiteral("could not create output dir %1").arg(outputDir);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *errorText = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    *sourcePath = path;
    return true;
}

bool ConversionFolder::collect(const QString &outputDir, const char *logPrefix,
                               ModelConversionResult *result)
{
    const QDir dir(outputDir);
    const QStringList qml = filesByName(dir, QStringLiteral("*.qml"));
    if (qml.isEmpty()) {
        result->error = QStringLiteral("no .qml generated in %1").arg(dir.absolutePath());
        qWarning().noquote() << logPrefix << result->error;
        return false;
    }
    result->qmlPath = dir.absoluteFilePath(qml.first());
    const QDir meshes(dir.filePath(QStringLiteral("meshes")));
    if (meshes.exists()) {
        for (const QString &name : filesByName(meshes, QStringLiteral("*.mesh"))) {
            result->meshFiles.append(QStringLiteral("meshes/") + name);
        }
    }
    return true;
}

} // namespace Tavrin
