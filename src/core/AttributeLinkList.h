#pragma once

#include "core/Attribute.h"
#include "core/UniqueId.h"

#include <QHash>

#include <vector>

namespace Tavrin {

// An ordered list of references to other objects (members of a group or a canvas). The same
// object may occur more than once. Pointers and ids run in parallel once resolved; the
// membership map answers "does the list hold this id" in constant time. As for
// AttributeLink, the document nulls pointers to departed targets and restores them when the
// targets come back, so no entry ever points at a destroyed object.
class AttributeLinkList : public Attribute
{
public:
    void addLink(DocumentObject *target);
    void removeLink(DocumentObject *target);
    // Removes the first occurrence; the caller notifies once after a series of removals.
    void removeLinkWithoutNotify(DocumentObject *target);
    void removeLinks(const std::vector<DocumentObject *> &targets);
    void clearLinks();

    std::vector<UniqueId> linkedIds() const { return m_ids; }
    const std::vector<DocumentObject *> &targets() const { return m_targets; }
    bool containsId(const UniqueId &id) const { return m_membership.contains(id); }
    int countOf(const UniqueId &id) const { return m_membership.value(id, 0); }

    QVariant toVariant() const override;
    void fromVariant(const QVariant &value) override;
    QString typeName() const override;
    std::unique_ptr<Attribute> clone() const override;
    void resolveLinks(Document *document) override;
    void resolveLinkPointers(Document *document) override;
    void registerLinkDependencies(Document *document) override;
    bool isLinkAttribute() const override { return true; }
    void releaseTargets(const QSet<const DocumentObject *> &removed) override;
    void reacquireTargets(Document *document, const QSet<UniqueId> &recreated) override;
    bool holdsResolvedTarget(const UniqueId &id) const override;

private:
    void forgetId(const UniqueId &id);
    // Gives an unresolved list (ids only) one pointer per id, so positions pair up again.
    void alignTargets();

    std::vector<DocumentObject *> m_targets;
    std::vector<UniqueId> m_ids;
    QHash<UniqueId, int> m_membership;
};

} // namespace Tavrin
