#include "scene/data/ObjectTypeNameIndex.h"

#include "core/Document.h"
#include "core/SoftAssert.h"
#include "scene/data/ObjectType.h"

#include <QMutex>
#include <QMutexLocker>

namespace Tavrin {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<const Document *, QPointer<ObjectTypeNameIndex>> indexes;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

ObjectTypeNameIndex *objectTypeIndex(Document *document)
{
    TAVRIN_ASSERT(document, return nullptr);
    Registry &reg = registry();
    {
        QMutexLocker locker(&reg.mutex);
        if (ObjectTypeNameIndex *existing = reg.indexes.value(document)) {
            return existing;
        }
    }
    auto *index = new ObjectTypeNameIndex(document);
    {
        QMutexLocker locker(&reg.mutex);
        reg.indexes.insert(document, index);
    }
    // Direct connection without a receiver: runs while the document is being destroyed, so a
    // new document at the same address never finds the old entry.
    QObject::connect(document, &QObject::destroyed, [document] {
        Registry &r = registry();
        QMutexLocker locker(&r.mutex);
        r.indexes.remove(document);
    });
    return index;
}

ObjectTypeNameIndex::ObjectTypeNameIndex(Document *document)
    : QObject(document)
{
    for (const auto &object : document->objects()) {
        observe(object.get());
    }
    connect(document, &Document::objectAdded, this, &ObjectTypeNameIndex::observe);
    connect(document, &Document::bulkObjectsAdded, this,
            [this](const QList<DocumentObject *> &objects) {
                for (DocumentObject *object : objects) {
                    observe(object);
                }
            });
}

void ObjectTypeNameIndex::observe(DocumentObject *object)
{
    auto *type = qobject_cast<ObjectType *>(object);
    if (!type || m_observed.contains(type)) {
        return;
    }
    m_observed.insert(type);
    m_sequence.insert(type, m_nextSequence++);
    connect(type, &DocumentObject::objectChanged, this, [this, type] { refile(type); });
    connect(type, &QObject::destroyed, this, &ObjectTypeNameIndex::forget);
    refile(type);
}

void ObjectTypeNameIndex::refile(ObjectType *type)
{
    const QString &current = type->name().value();
    const auto filed = m_nameOf.constFind(type);
    if (filed != m_nameOf.cend() && *filed == current) {
        return;
    }
    if (filed != m_nameOf.cend()) {
        removeFrom(*filed, type);
    }
    m_nameOf.insert(type, current);
    if (!current.isEmpty()) {
        m_byName[current].append(QPointer<ObjectType>(type));
    }
}

void ObjectTypeNameIndex::removeFrom(const QString &name, const QObject *type)
{
    if (name.isEmpty()) {
        return;
    }
    const auto it = m_byName.find(name);
    if (it == m_byName.end()) {
        return;
    }
    QList<QPointer<ObjectType>> &list = *it;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].isNull() || static_cast<const QObject *>(list[i].data()) == type) {
            list.removeAt(i);
        }
    }
    if (list.isEmpty()) {
        m_byName.erase(it);
    }
}

void ObjectTypeNameIndex::forget(QObject *destroyedType)
{
    // Only the address is usable here: the type's attributes are already gone.
    const QString name = m_nameOf.take(destroyedType);
    removeFrom(name, destroyedType);
    m_sequence.remove(destroyedType);
    m_mergedKey.remove(destroyedType);
    m_observed.remove(destroyedType);
}

bool ObjectTypeNameIndex::hasMergedKey(const ObjectType *type) const
{
    return m_mergedKey.contains(type);
}

quint64 ObjectTypeNameIndex::mergedKey(const ObjectType *type) const
{
    return m_mergedKey.value(type);
}

void ObjectTypeNameIndex::setMergedKey(const ObjectType *type, quint64 key)
{
    m_mergedKey.insert(type, key);
}

ObjectType *ObjectTypeNameIndex::find(const QString &name, const ObjectType *parent,
                                      bool checkParent) const
{
    const auto it = m_byName.constFind(name);
    if (it == m_byName.cend()) {
        return nullptr;
    }
    ObjectType *best = nullptr;
    quint64 bestSequence = 0;
    for (const QPointer<ObjectType> &entry : *it) {
        ObjectType *type = entry.data();
        if (!type || (checkParent && type->parentType() != parent)) {
            continue;
        }
        const quint64 sequence = m_sequence.value(type);
        if (!best || sequence < bestSequence) {
            best = type;
            bestSequence = sequence;
        }
    }
    return best;
}

ObjectType *findObjectTypeByName(Document *document, const QString &name)
{
    if (!document) {
        return nullptr;
    }
    return objectTypeIndex(document)->find(name, nullptr, false);
}

} // namespace Tavrin
