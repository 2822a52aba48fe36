#include "core/AttributeLink.h"

#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/DocumentObject.h"

namespace Tavrin {

namespace LinkEdges {

DocumentObject *ownerInDocument(const Attribute *link)
{
    DocumentObject *owner = link->ownerObject();
    return owner && owner->document() ? owner : nullptr;
}

void add(DocumentObject *owner, const UniqueId &target)
{
    owner->document()->dependencyGraph().addDependency(owner->id(), target);
}

void removeIfUnused(DocumentObject *owner, const UniqueId &target)
{
    for (const Attribute *link : owner->linkAttributes()) {
        if (link->holdsResolvedTarget(target)) {
            return;
        }
    }
    owner->document()->dependencyGraph().removeDependency(owner->id(), target);
}

} // namespace LinkEdges

AttributeLink::AttributeLink() : m_targetId(UniqueId::null()) {}

void AttributeLink::setLink(DocumentObject *target)
{
    if (target == m_target && (target || m_targetId.isNull())) {
        return;
    }
    recordBeforeChange();
    DocumentObject *previous = m_target;
    const UniqueId previousId = m_targetId;
    m_target = target;
    m_targetId = target ? target->id() : UniqueId::null();
    if (DocumentObject *owner = LinkEdges::ownerInDocument(this)) {
        if (previous) {
            LinkEdges::removeIfUnused(owner, previousId);
        }
        if (target) {
            LinkEdges::add(owner, m_targetId);
        }
    }
    finishChange();
}

QVariant AttributeLink::toVariant() const
{
    return m_targetId.toString();
}

void AttributeLink::fromVariant(const QVariant &value)
{
    m_targetId = UniqueId::fromString(value.toString());
    m_target = nullptr;
}

QString AttributeLink::typeName() const
{
    return QStringLiteral("AttributeLink");
}

std::unique_ptr<Attribute> AttributeLink::clone() const
{
    auto copy = std::make_unique<AttributeLink>();
    copy->m_target = m_target;
    copy->m_targetId = m_targetId;
    return copy;
}

void AttributeLink::resolveLinks(Document *document)
{
    resolveLinkPointers(document);
    registerLinkDependencies(document);
}

void AttributeLink::resolveLinkPointers(Document *document)
{
    if (m_target || m_targetId.isNull() || !document) {
        return;
    }
    m_target = document->findObject(m_targetId);
}

void AttributeLink::registerLinkDependencies(Document *document)
{
    DocumentObject *owner = ownerObject();
    if (!owner || !document || !m_target) {
        return;
    }
    document->dependencyGraph().addDependency(owner->id(), m_targetId);
}

void AttributeLink::releaseTargets(const QSet<const DocumentObject *> &removed)
{
    if (m_target && removed.contains(m_target)) {
        m_target = nullptr;
    }
}

void AttributeLink::reacquireTargets(Document *document, const QSet<UniqueId> &recreated)
{
    if (m_target || m_targetId.isNull() || !recreated.contains(m_targetId)) {
        return;
    }
    m_target = document->findObject(m_targetId);
    if (m_target) {
        registerLinkDependencies(document);
    }
}

bool AttributeLink::holdsResolvedTarget(const UniqueId &id) const
{
    return m_target && m_targetId == id;
}

} // namespace Tavrin
