#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace Tavrin {

class AttributeContainer;
class Document;
class DocumentObject;
class UniqueId;

// One named, typed value cell of a document object: the unit of persistence, undo and change
// notification. Every setter of every kind follows one protocol (compare, snapshot into the
// open transaction, assign, structural bump, Document::signalAttributeChanged) so that no
// change can bypass the undo history or the document systems. An attribute never owns its
// name (names are interned for the whole process) and never talks to views.
class Attribute
{
public:
    Attribute() = default;
    Attribute(const Attribute &) = delete;
    Attribute &operator=(const Attribute &) = delete;
    virtual ~Attribute();

    virtual QVariant toVariant() const = 0;
    // Raw assignment: nothing compared, recorded, stamped or signalled.
    virtual void fromVariant(const QVariant &value) = 0;
    virtual QString typeName() const = 0;
    // A copy of the value only: unnamed, ownerless, unstamped, not structural.
    virtual std::unique_ptr<Attribute> clone() const = 0;
    virtual void resolveLinks(Document *document);
    virtual void resolveLinkPointers(Document *document);
    virtual void registerLinkDependencies(Document *document);
    virtual bool isLinkAttribute() const { return false; }

    // Link kinds only: forget pointers to objects that are leaving the document (ids are
    // kept), and pick them up again when undo, redo or abort brings those ids back. Nothing
    // is recorded: the saved form of a link is its ids, which these never change.
    virtual void releaseTargets(const QSet<const DocumentObject *> &removed);
    virtual void reacquireTargets(Document *document, const QSet<UniqueId> &recreated);
    // Whether this link holds a resolved pointer to the object with this id; an owner's
    // dependency edge stays while any of its links still does.
    virtual bool holdsResolvedTarget(const UniqueId &id) const;

    void setName(const QString &name);
    // Generic setter for scripts and panels; compares variant forms strictly.
    void assignFromVariant(const QVariant &value);

    QString name() const { return m_name ? *m_name : QString(); }
    // The interned name, shared by every attribute of that name; null when unnamed.
    const QString *internedName() const { return m_name; }
    AttributeContainer *owner() const { return m_owner; }
    quint32 modifiedTime() const { return m_modifiedTime; }
    void setModifiedTime(quint32 seconds) { m_modifiedTime = seconds; }
    bool isStructural() const { return m_structural; }
    void setStructural(bool structural) { m_structural = structural; }

    // The object holding this attribute and that object's document, when there are any.
    DocumentObject *ownerObject() const;
    Document *document() const;

protected:
    // Step 2 of the setter protocol: snapshot the old value into the open transaction.
    void recordBeforeChange();
    // Steps 4 and 5: structural bump, then Document::signalAttributeChanged.
    void finishChange();

private:
    friend class AttributeContainer;

    const QString *m_name = nullptr;
    AttributeContainer *m_owner = nullptr;
    quint32 m_modifiedTime = 0;
    bool m_structural = false;
};

// Process-wide counter that caches keyed on structural attributes compare against.
quint64 structuralGeneration();
void bumpStructuralGeneration();

} // namespace Tavrin
