#include "storage/ObjectPayload.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace Tavrin {

namespace {

double coordinate(const QCborValue &value)
{
    if (value.isInteger()) {
        return double(value.toInteger());
    }
    return value.isDouble() ? value.toDouble() : 0.0;
}

// [[x, y, z], ...] to the packed form the vector-list attribute reads, without building a
// variant per point; entries with fewer than three numbers are skipped.
QByteArray packPoints(const QCborArray &points)
{
    QByteArray packed;
    packed.reserve(points.size() * 3 * qsizetype(sizeof(double)));
    for (const QCborValue &point : points) {
        if (!point.isArray()) {
            continue;
        }
        const QCborArray xyz = point.toArray();
        if (xyz.size() < 3) {
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) {
            const double v = qToLittleEndian(coordinate(xyz.at(axis)));
            packed.append(reinterpret_cast<const char *>(&v), sizeof(double));
        }
    }
    return packed;
}

bool isMeshList(const QString &key)
{
    return key == QLatin1String("MeshVertices") || key == QLatin1String("MeshEdges");
}

// A renamed attribute keeps a value already stored under its current name.
void rename(QVariantMap &attributes, const QString &oldKey, const QString &newKey)
{
    const auto it = attributes.find(oldKey);
    if (it == attributes.end()) {
        return;
    }
    if (!attributes.contains(newKey)) {
        const QVariant value = it.value();
        attributes.erase(it);
        attributes.insert(newKey, value);
    } else {
        attributes.erase(it);
    }
}

} // namespace

QByteArray ObjectPayload::encode(const QVariantMap &attributes)
{
    return QCborValue::fromVariant(attributes).toCbor();
}

bool ObjectPayload::decode(const QByteArray &payload, QVariantMap *attributes,
                           QVariantMap *times, QString *errorText)
{
    QVariantMap map;
    if (payload.isEmpty()) {
        // Nothing stored: the object keeps its defaults.
    } else if (payload.front() == '{') {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(payload, &error);
        if (!json.isObject()) {
            if (errorText) {
                *errorText = error.error != QJsonParseError::NoError
                                 ? error.errorString()
                                 : QStringLiteral("not a JSON object");
            }
            return false;
        }
        map = json.object().toVariantMap();
    } else {
        QCborParserError error;
        const QCborValue item = QCborValue::fromCbor(payload, &error);
        if (error.error != QCborError::NoError) {
            if (errorText) {
                *errorText = error.errorString();
            }
            return false;
        }
        if (!item.isMap()) {
            if (errorText) {
                *errorText = QStringLiteral("not an attribute map");
            }
            return false;
        }
        const QCborMap cbor = item.toMap();
        for (auto it = cbor.constBegin(); it != cbor.constEnd(); ++it) {
            const QString key = it.key().toString();
            const QCborValue value = it.value();
            if (value.isArray() && isMeshList(key)) {
                map.insert(key, packPoints(value.toArray()));
            } else {
                map.insert(key, value.toVariant());
            }
        }
    }
    QVariantMap timeMap = map.take(timesKey()).toMap();
    if (attributes) {
        *attributes = std::move(map);
    }
    if (times) {
        *times = std::move(timeMap);
    }
    return true;
}

void ObjectPayload::applyLegacyRenames(const QString &typeName, QVariantMap &attributes)
{
    if (typeName == QLatin1String("Viewport")) {
        rename(attributes, QStringLiteral("ClassVisibility"),
               QStringLiteral("ObjectTypeVisibility"));
    } else if (typeName == QLatin1String("DataTag")) {
        rename(attributes, QStringLiteral("PropertyName"), QStringLiteral("AttributeName"));
        const auto it = attributes.find(QStringLiteral("TextHeight"));
        if (it != attributes.end()) {
            // Older tags kept the height in scene units (0.1 mm); the font size is in points.
            const double height = it.value().toDouble();
            attributes.erase(it);
            if (!attributes.contains(QStringLiteral("FontSize")) && height > 0.0) {
                attributes.insert(QStringLiteral("FontSize"), height / 254.0);
            }
        }
    } else if (typeName == QLatin1String("Annotation")) {
        if (!attributes.contains(QStringLiteral("LeaderObjectEnd"))) {
            // The box shape decided the marker before the leader kept its own.
            const int shape = attributes.value(QStringLiteral("Shape")).toInt();
            const int marker = shape == 3 ? 1 : shape == 2 ? 3 : 0;
            attributes.insert(QStringLiteral("LeaderObjectEnd"), marker);
        }
    } else if (typeName == QLatin1String("ScaleBar")) {
        if (!attributes.contains(QStringLiteral("ScaleSource"))) {
            // Bars from before viewport following showed whatever scale was typed in.
            attributes.insert(QStringLiteral("ScaleSource"), QStringLiteral("custom"));
            attributes.insert(QStringLiteral("DrawingScale"), 1.0);
        }
    }
}

} // namespace Tavrin
