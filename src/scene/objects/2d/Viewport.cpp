#include "scene/objects/2d/Viewport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Tavrin {

namespace {

// Revisions are whole numbers; a value no 64-bit integer can hold reads as 0.
qint64 revisionOf(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::abs(number) >= 9.2e18) {
        return 0;
    }
    return static_cast<qint64>(number);
}

UniqueId idOf(const QJsonValue &value)
{
    return value.isString() ? UniqueId::fromString(value.toString()) : UniqueId::null();
}

QPointF pointOf(const QJsonValue &value)
{
    const QJsonArray pair = value.toArray();
    if (!value.isArray() || pair.size() < 2) {
        return QPointF(0.0, 0.0);
    }
    return QPointF(pair.at(0).toDouble(), pair.at(1).toDouble());
}

Viewport::ScopeRecord recordOf(const QJsonObject &object)
{
    Viewport::ScopeRecord record;
    record.objectId = idOf(object.value(QLatin1String("objectId")));
    record.sourceContainerId = idOf(object.value(QLatin1String("sourceContainerId")));
    record.ownerId = idOf(object.value(QLatin1String("ownerId")));
    record.instanceId = idOf(object.value(QLatin1String("instanceId")));
    record.featureId = object.value(QLatin1String("featureId")).toString();
    record.metadata = object.value(QLatin1String("metadata")).toString();
    for (const QJsonValue &point : object.value(QLatin1String("footprint")).toArray()) {
        record.footprint.append(pointOf(point));
    }
    return record;
}

} // namespace

Viewport::Viewport()
{
    addAttribute(&m_sourceScale, QStringLiteral("SourceScale"));
    addAttribute(&m_completedScopeSnapshot, QStringLiteral("CompletedScopeSnapshot"));
}

Viewport::~Viewport() = default;

QString Viewport::typeName() const
{
    return QStringLiteral("Viewport");
}

bool Viewport::scopeContains(const UniqueId &) const
{
    return false;
}

Viewport::ScopeSnapshot Viewport::scopeSnapshot() const
{
    ScopeSnapshot snapshot;
    const QJsonDocument json = QJsonDocument::fromJson(m_completedScopeSnapshot.value().toUtf8());
    if (!json.isObject()) {
        return snapshot;
    }
    const QJsonObject root = json.object();
    snapshot.version = root.value(QLatin1String("version")).toInt(1);
    snapshot.sourceKind = root.value(QLatin1String("sourceKind")).toString();
    snapshot.projection = root.value(QLatin1String("projection")).toString();
    snapshot.cameraRevision = revisionOf(root.value(QLatin1String("cameraRevision")));
    snapshot.cropRevision = revisionOf(root.value(QLatin1String("cropRevision")));
    for (const QJsonValue &value : root.value(QLatin1String("records")).toArray()) {
        ScopeRecord record = recordOf(value.toObject());
        if (!record.objectId.isNull()) {
            snapshot.records.append(std::move(record));
        }
    }
    return snapshot;
}

} // namespace Tavrin
