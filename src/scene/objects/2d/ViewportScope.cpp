// The scope snapshot of a viewport: what its last render showed, written by the renderers
// without undo and read many times per repaint through caches keyed by the stored text.
#include "scene/objects/2d/Viewport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>

namespace Tavrin {

namespace {

const QString kProjectedFootprint = QStringLiteral("projectedFootprint");

// Revisions are whole numbers; a value no 64-bit integer holds reads as 0.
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

QString idText(const UniqueId &id)
{
    return id.toString();
}

QPointF pointOf(const QJsonValue &value)
{
    const QJsonArray pair = value.toArray();
    if (!value.isArray() || pair.size() < 2) {
        return QPointF(0.0, 0.0);
    }
    return QPointF(pair.at(0).toDouble(), pair.at(1).toDouble());
}

// Bit pattern of a coordinate with -0 counted as 0, for exact repeat detection.
quint64 bitsOf(double value)
{
    if (value == 0.0) {
        value = 0.0;
    }
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

using PointKey = QPair<quint64, quint64>;

PointKey keyOf(double x, double y)
{
    return {bitsOf(x), bitsOf(y)};
}

// The metadata without the projected footprints of its contributors' geometry; unchanged text
// when there is nothing to remove (also when it is not JSON).
QString withoutProjectedFootprints(const QString &metadata)
{
    if (!metadata.contains(kProjectedFootprint)) {
        return metadata;
    }
    const QJsonDocument json = QJsonDocument::fromJson(metadata.toUtf8());
    if (!json.isObject()) {
        return metadata;
    }
    QJsonObject root = json.object();
    QJsonObject contributors = root.value(QLatin1String("contributors")).toObject();
    QJsonArray geometry = contributors.value(QLatin1String("geometry")).toArray();
    bool removed = false;
    for (qsizetype i = 0; i < geometry.size(); ++i) {
        QJsonObject entry = geometry.at(i).toObject();
        if (geometry.at(i).isObject() && entry.contains(kProjectedFootprint)) {
            entry.remove(kProjectedFootprint);
            geometry.replace(i, entry);
            removed = true;
        }
    }
    if (!removed) {
        return metadata;
    }
    contributors.insert(QStringLiteral("geometry"), geometry);
    root.insert(QStringLiteral("contributors"), contributors);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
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

Viewport::ScopeSnapshot parseSnapshot(const QString &text)
{
    Viewport::ScopeSnapshot snapshot;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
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
        Viewport::ScopeRecord record = recordOf(value.toObject());
        if (!record.objectId.isNull()) {
            snapshot.records.append(std::move(record));
        }
    }
    return snapshot;
}

} // namespace

void Viewport::setScopeSnapshot(const ScopeSnapshot &snapshot)
{
    QJsonObject root;
    root.insert(QStringLiteral("version"), snapshot.version);
    root.insert(QStringLiteral("sourceKind"),
                snapshot.sourceKind.isEmpty() ? m_sourceKind.value() : snapshot.sourceKind);
    root.insert(QStringLiteral("projection"),
                snapshot.projection.isEmpty() ? m_projection.value() : snapshot.projection);
    root.insert(QStringLiteral("cameraRevision"), snapshot.cameraRevision);
    root.insert(QStringLiteral("cropRevision"), snapshot.cropRevision);
    QJsonArray records;
    QJsonArray ids;
    for (const ScopeRecord &record : snapshot.records) {
        if (record.objectId.isNull()) {
            continue;
        }
        QJsonObject entry;
        entry.insert(QStringLiteral("objectId"), idText(record.objectId));
        entry.insert(QStringLiteral("sourceContainerId"), idText(record.sourceContainerId));
        entry.insert(QStringLiteral("ownerId"), idText(record.ownerId));
        entry.insert(QStringLiteral("instanceId"), idText(record.instanceId));
        entry.insert(QStringLiteral("featureId"), record.featureId);
        entry.insert(QStringLiteral("metadata"), withoutProjectedFootprints(record.metadata));
        QJsonArray footprint;
        QSet<PointKey> seen;
        for (const QPointF &p : record.footprint) {
            if (seen.contains(keyOf(p.x(), p.y()))) {
                continue;
            }
            seen.insert(keyOf(p.x(), p.y()));
            footprint.append(QJsonArray{p.x() == 0.0 ? 0.0 : p.x(), p.y() == 0.0 ? 0.0 : p.y()});
        }
        entry.insert(QStringLiteral("footprint"), footprint);
        records.append(entry);
        ids.append(idText(record.objectId));
    }
    root.insert(QStringLiteral("records"), records);
    // Derived data: written raw, so it records no undo step, emits no change and leaves the
    // document's modified state alone.
    m_completedScopeSnapshot.fromVariant(
        QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)));
    m_visibleObjectIds.fromVariant(
        QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)));
    m_hasScopeSnapshot = true;
    m_indexStale = false;
    Q_EMIT visibleObjectIndexChanged();
}

void Viewport::invalidateVisibleObjectIndex()
{
    if (m_indexStale) {
        return;
    }
    m_indexStale = true;
    Q_EMIT visibleObjectIndexInvalidated();
}

Viewport::ScopeSnapshot Viewport::scopeSnapshot() const
{
    const QString &text = m_completedScopeSnapshot.value();
    if (!m_parsedValid || text != m_parsedText) {
        m_parsed = parseSnapshot(text);
        m_parsedText = text;
        m_parsedValid = true;
    }
    return m_parsed;
}

QSet<UniqueId> Viewport::scopeCandidateIds() const
{
    const QString &text = m_completedScopeSnapshot.value();
    if (m_candidatesValid && text == m_candidateText) {
        return m_candidates;
    }
    m_candidates.clear();
    for (const ScopeRecord &record : scopeSnapshot().records) {
        m_candidates.insert(record.objectId);
        const QJsonDocument metadata = QJsonDocument::fromJson(record.metadata.toUtf8());
        const QJsonArray renderables = metadata.object()
                                           .value(QLatin1String("contributors"))
                                           .toObject()
                                           .value(QLatin1String("renderables"))
                                           .toArray();
        for (const QJsonValue &value : renderables) {
            const UniqueId id = idOf(value);
            if (!id.isNull()) {
                m_candidates.insert(id);
            }
        }
    }
    m_candidateText = text;
    m_candidatesValid = true;
    return m_candidates;
}

void Viewport::ensureScopeIndex() const
{
    const QString &text = m_completedScopeSnapshot.value();
    if (m_indexValid && text == m_indexText) {
        return;
    }
    m_indexSnapshot = scopeSnapshot();
    m_index.clear();
    for (int i = 0; i < m_indexSnapshot.records.size(); ++i) {
        const UniqueId &id = m_indexSnapshot.records.at(i).objectId;
        if (!id.isNull() && !m_index.contains(id)) {
            m_index.insert(id, i);
        }
    }
    m_indexText = text;
    m_indexValid = true;
}

const Viewport::ScopeRecord *Viewport::scopeRecord(const UniqueId &id) const
{
    if (id.isNull()) {
        return nullptr;
    }
    ensureScopeIndex();
    const auto it = m_index.constFind(id);
    return it == m_index.cend() ? nullptr : &m_indexSnapshot.records.at(it.value());
}

bool Viewport::scopeContains(const UniqueId &id) const
{
    if (id.isNull() || !m_hasScopeSnapshot || m_indexStale) {
        return false;
    }
    ensureScopeIndex();
    return m_index.contains(id);
}

QList<UniqueId> Viewport::visibleObjectIdList() const
{
    QList<UniqueId> ids;
    const QJsonDocument json = QJsonDocument::fromJson(m_visibleObjectIds.value().toUtf8());
    if (!json.isArray()) {
        return ids;
    }
    for (const QJsonValue &value : json.array()) {
        const UniqueId id = idOf(value);
        if (!id.isNull()) {
            ids.append(id);
        }
    }
    return ids;
}

QString Viewport::persistentSnapshotText(const QString &text)
{
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    if (!json.isObject()) {
        return text;
    }
    QJsonObject root = json.object();
    QJsonArray records = root.value(QLatin1String("records")).toArray();
    bool changed = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!records.at(i).isObject()) {
            continue;
        }
        QJsonObject record = records.at(i).toObject();
        bool recordChanged = false;
        const QJsonValue metadata = record.value(QLatin1String("metadata"));
        if (metadata.isString()) {
            const QString cleaned = withoutProjectedFootprints(metadata.toString());
            if (cleaned != metadata.toString()) {
                record.insert(QStringLiteral("metadata"), cleaned);
                recordChanged = true;
            }
        }
        const QJsonArray footprint = record.value(QLatin1String("footprint")).toArray();
        QJsonArray kept;
        QSet<PointKey> seen;
        for (const QJsonValue &entry : footprint) {
            const QJsonArray pair = entry.toArray();
            if (entry.isArray() && pair.size() == 2 && pair.at(0).isDouble() &&
                pair.at(1).isDouble()) {
                const PointKey key = keyOf(pair.at(0).toDouble(), pair.at(1).toDouble());
                if (seen.contains(key)) {
                    recordChanged = true;
                    continue;
                }
                seen.insert(key);
            }
            kept.append(entry);
        }
        if (recordChanged) {
            if (record.contains(QLatin1String("footprint"))) {
                record.insert(QStringLiteral("footprint"), kept);
            }
            records.replace(i, record);
            changed = true;
        }
    }
    if (!changed) {
        return text;
    }
    root.insert(QStringLiteral("records"), records);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace Tavrin
