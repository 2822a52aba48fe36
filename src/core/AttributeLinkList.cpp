#include "core/AttributeLinkList.h"

#include "core/AttributeLink.h"
#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/DocumentObject.h"

#include <QDateTime>
#include <QVariantList>

#include <algorithm>

namespace Tavrin {

void AttributeLinkList::forgetId(const UniqueId &id)
{
    const auto it = m_membership.find(id);
    if (it == m_membership.end()) {
        return;
    }
    if (it.value() <= 1) {
        m_membership.erase(it);
    } else {
        --it.value();
    }
}

void AttributeLinkList::alignTargets()
{
    if (m_targets.size() == m_ids.size()) {
        return;
    }
    if (DocumentObject *owner = LinkEdges::ownerInDocument(this)) {
        resolveLinks(owner->document());
    } else {
        m_targets.resize(m_ids.size(), nullptr);
    }
}

void AttributeLinkList::addLink(DocumentObject *target)
{
    if (!target) {
        return;
    }
    // Appending to a list whose pointers were never resolved would pair the new pointer with
    // the first id, and a later removal would then erase the wrong id.
    alignTargets();
    recordBeforeChange();
    const UniqueId id = target->id();
    if (DocumentObject *owner = LinkEdges::ownerInDocument(this)) {
        LinkEdges::add(owner, id);
    }
    m_targets.push_back(target);
    m_ids.push_back(id);
    ++m_membership[id];
    finishChange();
}

void AttributeLinkList::removeLinkWithoutNotify(DocumentObject *target)
{
    if (!target) {
        return;
    }
    recordBeforeChange();
    setModifiedTime(quint32(QDateTime::currentSecsSinceEpoch()));
    const UniqueId id = target->id();
    const auto it = std::find(m_targets.begin(), m_targets.end(), target);
    if (it != m_targets.end()) {
        const size_t position = size_t(it - m_targets.begin());
        m_targets.erase(it);
        if (position < m_ids.size()) {
            forgetId(m_ids[position]);
            m_ids.erase(m_ids.begin() + qsizetype(position));
        }
    }
    // The edge stays while another entry (or another link of the owner) still points there;
    // otherwise removing an object would miss this owner among its referrers.
    if (DocumentObject *owner = LinkEdges::ownerInDocument(this)) {
        LinkEdges::removeIfUnused(owner, id);
    }
}

void AttributeLinkList::removeLink(DocumentObject *target)
{
    if (!target) {
        return;
    }
    removeLinkWithoutNotify(target);
    finishChange();
}

void AttributeLinkList::removeLinks(const std::vector<DocumentObject *> &targets)
{
    if (targets.empty()) {
        return;
    }
    if (targets.size() == 1 || m_targets.size() != m_ids.size()) {
        for (DocumentObject *target : targets) {
            removeLinkWithoutNotify(target);
        }
        finishChange();
        return;
    }
    recordBeforeChange();
    QHash<DocumentObject *, int> pending;
    for (DocumentObject *target : targets) {
        if (target) {
            ++pending[target];
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        const auto it = pending.find(m_targets[i]);
        if (it != pending.end() && it.value() > 0) {
            --it.value();
            forgetId(m_ids[i]);
            continue;
        }
        m_targets[kept] = m_targets[i];
        m_ids[kept] = m_ids[i];
        ++kept;
    }
    m_targets.resize(kept);
    m_ids.erase(m_ids.begin() + qsizetype(kept), m_ids.end());
    if (DocumentObject *owner = LinkEdges::ownerInDocument(this)) {
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            LinkEdges::removeIfUnused(owner, it.key()->id());
        }
    }
    finishChange();
}

void AttributeLinkList::clearLinks()
{
    if (m_targets.empty() && m_ids.empty()) {
        return;
    }
    recordBeforeChange();
    const std::vector<DocumentObject *> previous = std::move(m_targets);
    m_targets.clear();
    m_ids.clear();
    m_membership.clear();
    if (DocumentObject *owner = LinkEdges::ownerInDocument(this)) {
        for (DocumentObject *target : previous) {
            if (target) {
                LinkEdges::removeIfUnused(owner, target->id());
            }
        }
    }
    finishChange();
}

QVariant AttributeLinkList::toVariant() const
{
    QVariantList list;
    list.reserve(qsizetype(m_ids.size()));
    for (const UniqueId &id : m_ids) {
        list.append(id.toString());
    }
    return list;
}

void AttributeLinkList::fromVariant(const QVariant &value)
{
    m_targets.clear();
    m_ids.clear();
    m_membership.clear();
    const QVariantList list = value.toList();
    m_ids.reserve(size_t(list.size()));
    for (const QVariant &element : list) {
        const UniqueId id = UniqueId::fromString(element.toString());
        m_ids.push_back(id);
        ++m_membership[id];
    }
}

QString AttributeLinkList::typeName() const
{
    return QStringLiteral("AttributeLinkList");
}

std::unique_ptr<Attribute> AttributeLinkList::clone() const
{
    auto copy = std::make_unique<AttributeLinkList>();
    copy->m_targets = m_targets;
    copy->m_ids = m_ids;
    copy->m_membership = m_membership;
    return copy;
}

void AttributeLinkList::resolveLinks(Document *document)
{
    resolveLinkPointers(document);
    registerLinkDependencies(document);
}

void AttributeLinkList::resolveLinkPointers(Document *document)
{
    if (!document) {
        return;
    }
    m_targets.clear();
    m_targets.reserve(m_ids.size());
    for (const UniqueId &id : m_ids) {
        m_targets.push_back(document->findObject(id));
    }
}

void AttributeLinkList::registerLinkDependencies(Document *document)
{
    DocumentObject *owner = ownerObject();
    if (!owner || !document) {
        return;
    }
    const size_t count = std::min(m_ids.size(), m_targets.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_targets[i]) {
            document->dependencyGraph().addDependency(owner->id(), m_ids[i]);
        }
    }
}

void AttributeLinkList::releaseTargets(const QSet<const DocumentObject *> &removed)
{
    for (DocumentObject *&target : m_targets) {
        if (target && removed.contains(target)) {
            target = nullptr;
        }
    }
}

void AttributeLinkList::reacquireTargets(Document *document, const QSet<UniqueId> &recreated)
{
    if (m_targets.size() != m_ids.size()) {
        return; // never resolved: the loader resolves it
    }
    DocumentObject *owner = ownerObject();
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (!m_targets[i] && recreated.contains(m_ids[i])) {
            m_targets[i] = document->findObject(m_ids[i]);
            if (m_targets[i] && owner) {
                document->dependencyGraph().addDependency(owner->id(), m_ids[i]);
            }
        }
    }
}

bool AttributeLinkList::holdsResolvedTarget(const UniqueId &id) const
{
    if (!m_membership.contains(id)) {
        return false;
    }
    const size_t count = std::min(m_ids.size(), m_targets.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_targets[i] && m_ids[i] == id) {
            return true;
        }
    }
    return false;
}

} // namespace Tavrin
