#pragma once

#include "core/UniqueId.h"

#include <QList>
#include <QSet>

namespace Tavrin {

class Document;
class DocumentObject;
class ScheduleObject;

// The objects that pass a schedule's source rule, kept up to date from the document's
// additions, changes and removals so that a live report table re-evaluates over its candidates
// instead of the whole document. It tracks the source rule alone (filters, expression and scope
// are applied at evaluation) and holds ids, never object pointers. Seeding gives document
// order; later entries are appended, so order is order of first entry.
class ScheduleCandidateSet
{
public:
    void clear();
    void seed(const ScheduleObject *schedule, const Document *document);
    // Each returns whether the set changed, which tells its user to re-evaluate.
    bool onAdded(const ScheduleObject *schedule, const DocumentObject *object);
    bool onChanged(const ScheduleObject *schedule, const DocumentObject *object);
    bool onAboutToRemove(const UniqueId &id);
    // The live candidates in set order; ids of objects that are gone are skipped.
    QList<DocumentObject *> resolve(const Document *document) const;

    const QList<UniqueId> &order() const { return m_order; }
    bool contains(const UniqueId &id) const { return m_ids.contains(id); }

private:
    void insert(const UniqueId &id);
    bool erase(const UniqueId &id);

    QSet<UniqueId> m_ids;
    QList<UniqueId> m_order;
};

} // namespace Tavrin
