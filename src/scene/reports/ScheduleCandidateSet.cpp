#include "scene/reports/ScheduleCandidateSet.h"

#include "core/Document.h"
#include "core/DocumentObject.h"
#include "scene/reports/ScheduleMatching.h"

namespace Tavrin {

using namespace ScheduleEngine;

void ScheduleCandidateSet::clear()
{
    m_ids.clear();
    m_order.clear();
}

void ScheduleCandidateSet::seed(const ScheduleObject *schedule, const Document *document)
{
    clear();
    if (!schedule || !document) {
        return;
    }
    const QSet<QString> selection = selectionIds(schedule);
    for (const auto &object : document->objects()) {
        if (object && sourceMatch(schedule, object.get(), selection) &&
            !m_ids.contains(object->id())) {
            insert(object->id());
        }
    }
}

bool ScheduleCandidateSet::onAdded(const ScheduleObject *schedule, const DocumentObject *object)
{
    if (!schedule || !object || !sourceMatch(schedule, object, selectionIds(schedule)) ||
        m_ids.contains(object->id())) {
        return false;
    }
    insert(object->id());
    return true;
}

bool ScheduleCandidateSet::onChanged(const ScheduleObject *schedule, const DocumentObject *object)
{
    if (!schedule || !object) {
        return false;
    }
    if (sourceMatch(schedule, object, selectionIds(schedule))) {
        if (m_ids.contains(object->id())) {
            return false;
        }
        insert(object->id());
        return true;
    }
    return erase(object->id());
}

bool ScheduleCandidateSet::onAboutToRemove(const UniqueId &id)
{
    return erase(id);
}

QList<DocumentObject *> ScheduleCandidateSet::resolve(const Document *document) const
{
    QList<DocumentObject *> objects;
    if (!document) {
        return objects;
    }
    objects.reserve(m_order.size());
    for (const UniqueId &id : m_order) {
        if (DocumentObject *object = document->findObject(id)) {
            objects.append(object);
        }
    }
    return objects;
}

void ScheduleCandidateSet::insert(const UniqueId &id)
{
    m_ids.insert(id);
    m_order.append(id);
}

bool ScheduleCandidateSet::erase(const UniqueId &id)
{
    if (!m_ids.remove(id)) {
        return false;
    }
    m_order.removeOne(id);
    return true;
}

} // namespace Tavrin
