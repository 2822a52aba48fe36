#pragma once

#include "core/Attribute.h"
#include "core/UniqueId.h"

namespace Tavrin {

// A reference to one other object of the document: a non-owning pointer for fast use and
// the target's id, which is what is saved. A resolved link is also an edge of the document's
// DependencyGraph. The document nulls the pointer (keeping the id) when the target leaves,
// and resolves it again when undo, redo or abort brings the target back.
class AttributeLink : public Attribute
{
public:
    AttributeLink();

    void setLink(DocumentObject *target);
    DocumentObject *target() const { return m_target; }
    const UniqueId &targetId() const { return m_targetId; }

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
    DocumentObject *m_target = nullptr;
    UniqueId m_targetId;
};

namespace LinkEdges {

// The owner object of a link attribute when that object is in a document, else null.
DocumentObject *ownerInDocument(const Attribute *link);
void add(DocumentObject *owner, const UniqueId &target);
// Removes owner -> target unless another link of the owner still resolves to the target.
void removeIfUnused(DocumentObject *owner, const UniqueId &target);

} // namespace LinkEdges

} // namespace Tavrin
