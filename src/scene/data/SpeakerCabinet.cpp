#include "scene/data/SpeakerCabinet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tavrin {

namespace {

QString kindText(int kind)
{
    switch (kind) {
    case SpeakerCabinet::Subwoofer:
        return QStringLiteral("subwoofer");
    case SpeakerCabinet::PointSource:
        return QStringLiteral("point-source");
    case SpeakerCabinet::Flybar:
        return QStringLiteral("flybar");
    default:
        return QStringLiteral("line-array");
    }
}

SpeakerCabinet::CabinetKind kindFromText(const QJsonValue &value)
{
    const QString text = value.toString();
    if (text == QLatin1String("flybar")) {
        return SpeakerCabinet::Flybar;
    }
    if (text == QLatin1String("point-source")) {
        return SpeakerCabinet::PointSource;
    }
    if (text == QLatin1String("subwoofer")) {
        return SpeakerCabinet::Subwoofer;
    }
    return SpeakerCabinet::LineArray;
}

void insertIfSet(QJsonObject &object, const char *key, double value)
{
    if (value != 0.0) {
        object.insert(QLatin1String(key), value);
    }
}

double numberOr(const QJsonObject &object, const char *key, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

QString stringOr(const QJsonObject &object, const char *key, const QString &fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

} // namespace

QString SpeakerCabinet::toGeometryJson(const SpeakerCabinet &cabinet)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), QStringLiteral("speaker-profile"));
    o.insert(QStringLiteral("cabinetKind"), kindText(cabinet.cabinetKind));
    o.insert(QStringLiteral("name"), cabinet.name);
    o.insert(QStringLiteral("manufacturer"), cabinet.manufacturer);
    o.insert(QStringLiteral("model"), cabinet.model);
    o.insert(QStringLiteral("family"), cabinet.family);
    o.insert(QStringLiteral("width"), cabinet.width);
    o.insert(QStringLiteral("height"), cabinet.height);
    o.insert(QStringLiteral("rearHeight"), cabinet.rearHeight);
    o.insert(QStringLiteral("depth"), cabinet.depth);
    o.insert(QStringLiteral("weightKg"), cabinet.weightKg);
    if (!cabinet.splayAngles.isEmpty()) {
        QJsonArray angles;
        for (double a : cabinet.splayAngles) {
            angles.append(a);
        }
        o.insert(QStringLiteral("splayAngles"), angles);
    }
    insertIfSet(o, "coverageH", cabinet.coverageH);
    insertIfSet(o, "coverageV", cabinet.coverageV);
    insertIfSet(o, "maxSPL", cabinet.maxSPL);
    insertIfSet(o, "impedance", cabinet.impedance);
    insertIfSet(o, "powerRating", cabinet.powerRating);
    insertIfSet(o, "maxLoadKg", cabinet.maxLoadKg);
    if (cabinet.maxElements > 0) {
        o.insert(QStringLiteral("maxElements"), cabinet.maxElements);
    }
    o.insert(QStringLiteral("flyable"), cabinet.flyable);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<SpeakerCabinet> SpeakerCabinet::fromGeometryJson(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    const QJsonValue kind = o.value(QStringLiteral("kind"));
    if (!kind.isString() || kind.toString() != QLatin1String("speaker-profile")) {
        return std::nullopt;
    }
    SpeakerCabinet c;
    c.cabinetKind = kindFromText(o.value(QStringLiteral("cabinetKind")));
    c.name = stringOr(o, "name", QString());
    c.manufacturer = stringOr(o, "manufacturer", QStringLiteral("Generic"));
    c.model = stringOr(o, "model", QString());
    c.family = stringOr(o, "family", QString());
    c.width = numberOr(o, "width", c.width);
    c.height = numberOr(o, "height", c.height);
    c.rearHeight = numberOr(o, "rearHeight", c.height);
    c.depth = numberOr(o, "depth", c.depth);
    c.weightKg = numberOr(o, "weightKg", c.weightKg);
    const QJsonValue angles = o.value(QStringLiteral("splayAngles"));
    if (angles.isArray()) {
        for (const QJsonValue &a : angles.toArray()) {
            c.splayAngles.append(a.isDouble() ? a.toDouble() : 0.0);
        }
    }
    c.coverageH = numberOr(o, "coverageH", 0.0);
    c.coverageV = numberOr(o, "coverageV", 0.0);
    c.maxSPL = numberOr(o, "maxSPL", 0.0);
    c.impedance = numberOr(o, "impedance", 0.0);
    c.powerRating = numberOr(o, "powerRating", 0.0);
    c.maxLoadKg = numberOr(o, "maxLoadKg", 0.0);
    const QJsonValue elements = o.value(QStringLiteral("maxElements"));
    c.maxElements = elements.isDouble() ? elements.toInt() : 0;
    const QJsonValue flyable = o.value(QStringLiteral("flyable"));
    c.flyable = flyable.isBool() ? flyable.toBool() : true;
    return c;
}

} // namespace Tavrin
