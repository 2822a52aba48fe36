#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

namespace Tavrin {

class Document;
class DocumentObject;
class ObjectType;

// A document's object types by Name, so that equipment placement and import find a type
// without scanning the document. Created on first use as a child of its document; it follows
// additions, renames and deletions through the document's and the types' signals by itself.
// It also keeps the merged keys of child types (which schema state of child and parent was
// last merged), because its lifetime and its knowledge of destroyed types are what those keys
// need. Holds no owning pointers. GUI thread only.
class ObjectTypeNameIndex : public QObject
{
    Q_OBJECT

public:
    // Among the live types filed under exactly this name, the one observed first; with
    // checkParent only types whose Parent resolves to exactly parent (null: top-level types).
    ObjectType *find(const QString &name, const ObjectType *parent, bool checkParent) const;

    // Starts watching an object type not yet watched; anything else is ignored.
    void observe(Tavrin::DocumentObject *object);

    bool hasMergedKey(const ObjectType *type) const;
    quint64 mergedKey(const ObjectType *type) const;
    void setMergedKey(const ObjectType *type, quint64 key);

    qsizetype observedCount() const { return m_observed.size(); }

private:
    friend ObjectTypeNameIndex *objectTypeIndex(Document *document);
    explicit ObjectTypeNameIndex(Document *document);

    void refile(ObjectType *type);
    void removeFrom(const QString &name, const QObject *type);
    void forget(QObject *destroyedType);

    // Keyed by address: a destroyed type must still be found by the pointer value alone.
    QHash<QString, QList<QPointer<ObjectType>>> m_byName;
    QHash<const QObject *, QString> m_nameOf;
    QHash<const QObject *, quint64> m_sequence;
    QSet<const QObject *> m_observed;
    QHash<const QObject *, quint64> m_mergedKey;
    quint64 m_nextSequence = 0;
};

// The document's index, created when missing. The document must not be null.
ObjectTypeNameIndex *objectTypeIndex(Document *document);

// The document's earliest-indexed type of exactly this name, whatever its parent.
ObjectType *findObjectTypeByName(Document *document, const QString &name);

} // namespace Tavrin
