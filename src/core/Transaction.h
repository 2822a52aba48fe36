#pragma once

#include "core/AttributeSnapshot.h"
#include "core/MemOwner.h"
#include "core/ObjectCreationRecord.h"
#include "core/ObjectDeletionRecord.h"
#include "core/UniqueId.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Tavrin {

class Attribute;

// One named undo step: the first prior state of every attribute it touched, the full state
// of the objects it created and deleted, and the active design layer before and after. It
// holds values and ids, never object pointers past its own recording, so it survives the
// removal and recreation of the objects it names. Its map form is the saved undo-log row.
class Transaction
{
public:
    explicit Transaction(const QString &name);

    // First-touch rule: only the value before the first change of an attribute is kept, and
    // nothing for objects this same step created.
    bool recordSnapshot(Attribute *attribute);
    void recordCreation(const UniqueId &id, const QString &typeName, const QVariantMap &fullState);
    void recordDeletion(const UniqueId &id, const QString &typeName, const QVariantMap &fullState,
                        const UniqueId &layerId);

    qint64 approxMemoryBytes(memowner::Tally *tally = nullptr) const;
    QVariantMap toVariantMap() const;
    static std::unique_ptr<Transaction> fromVariantMap(const QVariantMap &map);

    bool isEmpty() const
    {
        return m_snapshots.empty() && m_creations.empty() && m_deletions.empty();
    }

    const QString &name() const { return m_name; }
    quint64 serial() const { return m_serial; }
    void setSerial(quint64 serial) { m_serial = serial; }
    bool cleanAtOpen() const { return m_cleanAtOpen; }
    quint64 cleanEpochAtOpen() const { return m_cleanEpochAtOpen; }
    void setOpenState(bool clean, quint64 cleanEpoch)
    {
        m_cleanAtOpen = clean;
        m_cleanEpochAtOpen = cleanEpoch;
    }

    const std::vector<AttributeSnapshot> &snapshots() const { return m_snapshots; }
    const std::vector<double> &priorObjectTimes() const { return m_priorObjectTimes; }
    bool priorTimesComplete() const { return m_priorTimesComplete; }
    const std::vector<ObjectCreationRecord> &creations() const { return m_creations; }
    const std::vector<ObjectDeletionRecord> &deletions() const { return m_deletions; }
    bool createdInThisStep(const UniqueId &id) const { return m_createdIds.contains(id); }

    bool hasActiveLayerBefore() const { return m_hasActiveLayerBefore; }
    const UniqueId &activeLayerBefore() const { return m_activeLayerBefore; }
    void setActiveLayerBefore(const UniqueId &id)
    {
        m_activeLayerBefore = id;
        m_hasActiveLayerBefore = true;
    }
    bool hasActiveLayerAfter() const { return m_hasActiveLayerAfter; }
    const UniqueId &activeLayerAfter() const { return m_activeLayerAfter; }
    void setActiveLayerAfter(const UniqueId &id)
    {
        m_activeLayerAfter = id;
        m_hasActiveLayerAfter = true;
    }

private:
    QString m_name;
    quint64 m_serial = 0;
    bool m_cleanAtOpen = false;
    quint64 m_cleanEpochAtOpen = 0;
    std::vector<AttributeSnapshot> m_snapshots;
    QSet<const Attribute *> m_snapshotted;
    QHash<UniqueId, std::vector<qsizetype>> m_snapshotIndex;
    std::vector<double> m_priorObjectTimes;
    bool m_priorTimesComplete = true;
    std::vector<ObjectCreationRecord> m_creations;
    std::vector<ObjectDeletionRecord> m_deletions;
    QSet<UniqueId> m_createdIds;
    UniqueId m_activeLayerBefore = UniqueId::null();
    UniqueId m_activeLayerAfter = UniqueId::null();
    bool m_hasActiveLayerBefore = false;
    bool m_hasActiveLayerAfter = false;
};

} // namespace Tavrin
