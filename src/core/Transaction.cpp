#include "core/Transaction.h"

#include "core/Attribute.h"
#include "core/DocumentObject.h"

#include <QVariantList>

namespace Tavrin {

namespace {

const QString kName = QStringLiteral("name");
const QString kSnapshots = QStringLiteral("snapshots");
const QString kObjectId = QStringLiteral("objectId");
const QString kPropertyName = QStringLiteral("propertyName");
const QString kPriorValue = QStringLiteral("priorValue");
const QString kPriorModified = QStringLiteral("priorModified");
const QString kOmc = QStringLiteral("omc");
const QString kOm = QStringLiteral("om");
const QString kCreations = QStringLiteral("creations");
const QString kDeletions = QStringLiteral("deletions");
const QString kTypeName = QStringLiteral("typeName");
const QString kFullState = QStringLiteral("fullState");
const QString kLayerId = QStringLiteral("layerId");
const QString kActiveLayerBefore = QStringLiteral("activeLayerBefore");
const QString kActiveLayerAfter = QStringLiteral("activeLayerAfter");
const QString kModifiedAt = QStringLiteral("ModifiedAt");

} // namespace

Transaction::Transaction(const QString &name) : m_name(name) {}

bool Transaction::recordSnapshot(Attribute *attribute)
{
    if (!attribute || m_snapshotted.contains(attribute)) {
        return false;
    }
    DocumentObject *object = attribute->ownerObject();
    const UniqueId objectId = object ? object->id() : UniqueId();
    if (m_createdIds.contains(objectId)) {
        return false;
    }
    AttributeSnapshot snapshot;
    snapshot.attribute = attribute;
    snapshot.priorValue = attribute->toVariant();
    snapshot.objectId = objectId;
    snapshot.propertyName = attribute->name();
    snapshot.priorModified = attribute->modifiedTime();
    auto &positions = m_snapshotIndex[objectId];
    if (object && positions.empty()) {
        m_priorObjectTimes.push_back(object->modifiedAt().value());
        snapshot.priorTimeIndex = qint32(m_priorObjectTimes.size() - 1);
    }
    m_snapshotted.insert(attribute);
    positions.push_back(qsizetype(m_snapshots.size()));
    m_snapshots.push_back(std::move(snapshot));
    return true;
}

void Transaction::recordCreation(const UniqueId &id, const QString &typeName,
                                 const QVariantMap &fullState)
{
    m_creations.push_back({id, typeName, fullState});
    m_createdIds.insert(id);
}

void Transaction::recordDeletion(const UniqueId &id, const QString &typeName,
                                 const QVariantMap &fullState, const UniqueId &layerId)
{
    if (m_createdIds.remove(id)) {
        // Created and deleted within one step: leave no trace.
        std::erase_if(m_creations, [&](const ObjectCreationRecord &r) { return r.objectId == id; });
        return;
    }
    QVariantMap state = fullState;
    const auto it = m_snapshotIndex.constFind(id);
    if (it != m_snapshotIndex.cend()) {
        for (qsizetype position : *it) {
            const AttributeSnapshot &snapshot = m_snapshots[size_t(position)];
            state.insert(snapshot.propertyName, snapshot.priorValue);
            if (snapshot.priorTimeIndex >= 0 &&
                size_t(snapshot.priorTimeIndex) < m_priorObjectTimes.size()) {
                state.insert(kModifiedAt, m_priorObjectTimes[size_t(snapshot.priorTimeIndex)]);
            }
        }
    }
    m_deletions.push_back({id, typeName, std::move(state), layerId});
}

QVariantMap Transaction::toVariantMap() const
{
    QVariantMap map;
    map.insert(kName, m_name);

    QVariantList snapshots;
    snapshots.reserve(qsizetype(m_snapshots.size()));
    for (const AttributeSnapshot &s : m_snapshots) {
        QVariantMap entry;
        entry.insert(kObjectId, s.objectId.toString());
        entry.insert(kPropertyName, s.propertyName);
        entry.insert(kPriorValue, s.priorValue);
        if (s.priorModified != 0) {
            entry.insert(kPriorModified, QVariant::fromValue<quint32>(s.priorModified));
        }
        snapshots.append(entry);
    }
    map.insert(kSnapshots, snapshots);

    // Many objects touched by one step usually share one prior stamp: store the most common
    // time once and only the exceptions per snapshot.
    bool hasOmc = false;
    double omc = 0.0;
    if (!m_priorObjectTimes.empty() && m_priorTimesComplete) {
        int count = 0;
        for (double t : m_priorObjectTimes) {
            if (count == 0) {
                omc = t;
                count = 1;
            } else if (t == omc) {
                ++count;
            } else {
                --count;
            }
        }
        hasOmc = true;
        map.insert(kOmc, omc);
    }
    QVariantList om;
    for (size_t i = 0; i < m_snapshots.size(); ++i) {
        const qint32 index = m_snapshots[i].priorTimeIndex;
        if (index < 0 || size_t(index) >= m_priorObjectTimes.size()) {
            continue;
        }
        const double t = m_priorObjectTimes[size_t(index)];
        if (hasOmc && t == omc) {
            continue;
        }
        om.append(QVariant::fromValue<qint64>(qint64(i)));
        om.append(t);
    }
    if (!om.isEmpty()) {
        map.insert(kOm, om);
    }

    QVariantList creations;
    for (const ObjectCreationRecord &r : m_creations) {
        creations.append(QVariantMap{{kObjectId, r.objectId.toString()},
                                     {kTypeName, r.typeName},
                                     {kFullState, r.fullState}});
    }
    map.insert(kCreations, creations);
    QVariantList deletions;
    for (const ObjectDeletionRecord &r : m_deletions) {
        deletions.append(QVariantMap{{kObjectId, r.objectId.toString()},
                                     {kTypeName, r.typeName},
                                     {kFullState, r.fullState},
                                     {kLayerId, r.layerId.toString()}});
    }
    map.insert(kDeletions, deletions);
    if (m_hasActiveLayerBefore) {
        map.insert(kActiveLayerBefore, m_activeLayerBefore.toString());
    }
    if (m_hasActiveLayerAfter) {
        map.insert(kActiveLayerAfter, m_activeLayerAfter.toString());
    }
    return map;
}

std::unique_ptr<Transaction> Transaction::fromVariantMap(const QVariantMap &map)
{
    auto t = std::make_unique<Transaction>(map.value(kName).toString());
    const bool hasOmc = map.contains(kOmc);
    const double omc = map.value(kOmc).toDouble();

    bool anyId = false;
    const QVariantList snapshots = map.value(kSnapshots).toList();
    t->m_snapshots.reserve(size_t(snapshots.size()));
    for (const QVariant &v : snapshots) {
        const QVariantMap entry = v.toMap();
        AttributeSnapshot s;
        s.objectId = UniqueId::fromString(entry.value(kObjectId).toString());
        s.propertyName = entry.value(kPropertyName).toString();
        s.priorValue = entry.value(kPriorValue);
        s.priorModified = entry.value(kPriorModified).toUInt();
        if (!s.objectId.isNull()) {
            anyId = true;
            auto &positions = t->m_snapshotIndex[s.objectId];
            if (hasOmc && positions.empty()) {
                t->m_priorObjectTimes.push_back(omc);
                s.priorTimeIndex = qint32(t->m_priorObjectTimes.size() - 1);
            }
            positions.push_back(qsizetype(t->m_snapshots.size()));
        }
        t->m_snapshots.push_back(std::move(s));
    }
    t->m_priorTimesComplete = hasOmc || !anyId;

    const QVariantList om = map.value(kOm).toList();
    for (qsizetype i = 1; i < om.size(); i += 2) {
        const qint64 position = om.at(i - 1).toLongLong();
        const double time = om.at(i).toDouble();
        if (position < 0 || position >= qint64(t->m_snapshots.size())) {
            continue;
        }
        AttributeSnapshot &s = t->m_snapshots[size_t(position)];
        if (s.objectId.isNull()) {
            continue;
        }
        if (s.priorTimeIndex >= 0 && size_t(s.priorTimeIndex) < t->m_priorObjectTimes.size()) {
            t->m_priorObjectTimes[size_t(s.priorTimeIndex)] = time;
        } else if (!hasOmc) {
            t->m_priorObjectTimes.push_back(time);
            s.priorTimeIndex = qint32(t->m_priorObjectTimes.size() - 1);
        }
    }

    for (const QVariant &v : map.value(kCreations).toList()) {
        const QVariantMap entry = v.toMap();
        t->m_creations.push_back({UniqueId::fromString(entry.value(kObjectId).toString()),
                                  entry.value(kTypeName).toString(),
                                  entry.value(kFullState).toMap()});
    }
    for (const QVariant &v : map.value(kDeletions).toList()) {
        const QVariantMap entry = v.toMap();
        t->m_deletions.push_back({UniqueId::fromString(entry.value(kObjectId).toString()),
                                  entry.value(kTypeName).toString(),
                                  entry.value(kFullState).toMap(),
                                  UniqueId::fromString(entry.value(kLayerId).toString())});
    }
    if (map.contains(kActiveLayerBefore)) {
        t->setActiveLayerBefore(UniqueId::fromString(map.value(kActiveLayerBefore).toString()));
    }
    if (map.contains(kActiveLayerAfter)) {
        t->setActiveLayerAfter(UniqueId::fromString(map.value(kActiveLayerAfter).toString()));
    }
    return t;
}

qint64 Transaction::approxMemoryBytes(memowner::Tally *tally) const
{
    using namespace memowner;
    qint64 total = blockBytes(qint64(sizeof(Transaction))) + stringBytes(m_name, tally);
    total += blockBytes(qint64(m_snapshots.capacity() * sizeof(AttributeSnapshot)));
    for (const AttributeSnapshot &s : m_snapshots) {
        total += variantBytes(s.priorValue, tally) + stringBytes(s.propertyName, tally);
    }
    total += 48 * (m_snapshotted.size() + m_createdIds.size()) + 64 * m_snapshotIndex.size();
    for (qsizetype buckets :
         {m_snapshotted.capacity(), m_createdIds.capacity(), m_snapshotIndex.capacity()}) {
        if (buckets > 1) {
            total += blockBytes(8 * buckets);
        }
    }
    total += blockBytes(qint64(m_priorObjectTimes.capacity() * sizeof(double)));
    total += blockBytes(qint64(m_creations.capacity() * sizeof(ObjectCreationRecord)));
    for (const ObjectCreationRecord &r : m_creations) {
        total += stringBytes(r.typeName, tally) + variantBytes(QVariant(r.fullState), tally);
    }
    total += blockBytes(qint64(m_deletions.capacity() * sizeof(ObjectDeletionRecord)));
    for (const ObjectDeletionRecord &r : m_deletions) {
        total += stringBytes(r.typeName, tally) + variantBytes(QVariant(r.fullState), tally);
    }
    return total;
}

} // namespace Tavrin
