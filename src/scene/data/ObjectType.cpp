#include "scene/data/ObjectType.h"

#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "scene/data/Department.h"
#include "scene/data/ObjectTypeCatalog.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace Tavrin {

namespace {

// Walks up Parent links stop after this many ancestors, which also ends a cycle.
constexpr int kMaxAncestors = 64;
constexpr int kMaxRank = 1023;
constexpr int kMaxTypeLevels = 1024;
constexpr int kMaxDepartmentLevels = 128;

} // namespace

// --- ObjectType --------------------------------------------------------------------------------

ObjectType::ObjectType()
    : m_appearance(*this)
{
    m_name.setStructural(true);
    m_parent.setStructural(true);
    addAttribute(&m_name, QStringLiteral("Name"));
    addAttribute(&m_description, QStringLiteral("Description"));
    addAttribute(&m_visibility, QStringLiteral("Visibility"));
    addAttribute(&m_stackOrder, QStringLiteral("StackOrder"));
    addAttribute(&m_parent, QStringLiteral("Parent"));
    addAttribute(&m_strokeColour, QStringLiteral("StrokeColour"));
    addAttribute(&m_fillColour, QStringLiteral("FillColour"));
    addAttribute(&m_attributeSchema, QStringLiteral("AttributeSchema"));
    // Outside any document, so the setters record and signal nothing.
    m_visibility.setValue(1.0);
    m_strokeColour.setValue(qint32(0xFF000000u));
    m_fillColour.setValue(qint32(0xFFFFFFFFu));
}

ObjectType::~ObjectType() = default;

QString ObjectType::typeName() const
{
    return QStringLiteral("ObjectType");
}

std::vector<AttributeDefinition> ObjectType::attributeDefinitions() const
{
    return AttributeDefinition::fromJson(m_attributeSchema.value());
}

void ObjectType::setAttributeDefinitions(const std::vector<AttributeDefinition> &definitions)
{
    m_attributeSchema.setValue(AttributeDefinition::toJson(definitions));
}

ObjectType *ObjectType::parentType() const
{
    return qobject_cast<ObjectType *>(m_parent.target());
}

QString ObjectType::pathOf(const std::function<QString(const QString &)> &shown) const
{
    QString path = shown(m_name.value());
    const ObjectType *ancestor = parentType();
    for (int taken = 0; ancestor && taken < kMaxAncestors; ++taken) {
        path = shown(ancestor->m_name.value()) + QLatin1Char('-') + path;
        ancestor = ancestor->parentType();
    }
    return path;
}

QString ObjectType::displayPath() const
{
    return pathOf([](const QString &name) { return name; });
}

QString ObjectType::shownDisplayPath() const
{
    return pathOf(&objectTypeShownSource);
}

std::vector<ObjectType *> ObjectType::childTypes() const
{
    std::vector<ObjectType *> children;
    Document *doc = document();
    if (!doc) {
        return children;
    }
    doc->ensureDependencyGraph();
    for (const UniqueId &dependent : doc->dependencyGraph().dependents(id())) {
        auto *type = qobject_cast<ObjectType *>(doc->findObject(dependent));
        if (type && type->parentType() == this) {
            children.push_back(type);
        }
    }
    return children;
}

qint64 ObjectType::siblingStackKey(const ObjectType *type)
{
    if (!type) {
        return 0;
    }
    return 4 * qint64(type->m_stackOrder.value())
           + (objectTypeDefaultStackOrder(type->m_name.value()) + 1);
}

std::vector<ObjectType *> ObjectType::flattenedHierarchy(const std::vector<ObjectType *> &types,
                                                         const StackKey &key)
{
    QSet<const ObjectType *> given;
    for (const ObjectType *type : types) {
        if (type) {
            given.insert(type);
        }
    }
    QHash<const ObjectType *, qint64> keys;
    std::vector<ObjectType *> roots;
    QHash<const ObjectType *, std::vector<ObjectType *>> children;
    for (ObjectType *type : types) {
        if (!type) {
            continue;
        }
        keys.insert(type, key ? key(type) : 0);
        const ObjectType *parent = type->parentType();
        if (parent && given.contains(parent)) {
            children[parent].push_back(type);
        } else {
            roots.push_back(type);
        }
    }
    const auto byKey = [&keys](const ObjectType *a, const ObjectType *b) {
        const qint64 ka = keys.value(a);
        const qint64 kb = keys.value(b);
        return ka != kb ? ka < kb : a->id() < b->id();
    };
    std::stable_sort(roots.begin(), roots.end(), byKey);
    for (auto &list : children) {
        std::stable_sort(list.begin(), list.end(), byKey);
    }

    // Depth first, parents before their children, without recursion so that a very deep
    // hierarchy cannot exhaust the stack.
    std::vector<ObjectType *> result;
    QSet<const ObjectType *> visited;
    std::vector<ObjectType *> pending(roots.rbegin(), roots.rend());
    while (!pending.empty()) {
        ObjectType *type = pending.back();
        pending.pop_back();
        if (visited.contains(type)) {
            continue;
        }
        visited.insert(type);
        result.push_back(type);
        const auto it = children.constFind(type);
        if (it != children.cend()) {
            pending.insert(pending.end(), it->rbegin(), it->rend());
        }
    }
    return result;
}

QHash<const ObjectType *, int> ObjectType::stackRanks(const std::vector<ObjectType *> &types,
                                                      const StackKey &key)
{
    const std::vector<ObjectType *> flat = flattenedHierarchy(types, key);
    QHash<const ObjectType *, int> ranks;
    if (flat.empty()) {
        return ranks;
    }
    const QSet<const ObjectType *> inFlat(flat.begin(), flat.end());
    const auto effectiveParent = [&inFlat](const ObjectType *type) -> const ObjectType * {
        const ObjectType *parent = type->parentType();
        return parent && inFlat.contains(parent) ? parent : nullptr;
    };

    std::vector<int> levels(flat.size(), 1);
    qint64 previousKey = key ? key(flat[0]) : 0;
    for (size_t i = 1; i < flat.size(); ++i) {
        const qint64 currentKey = key ? key(flat[i]) : 0;
        const bool sameParent = effectiveParent(flat[i]) == effectiveParent(flat[i - 1]);
        levels[i] = levels[i - 1] + (sameParent && currentKey == previousKey ? 0 : 1);
        previousKey = currentKey;
    }
    const int top = std::min(levels.back(), kMaxRank);
    for (size_t i = 0; i < flat.size(); ++i) {
        ranks.insert(flat[i], std::max(1, top - levels[i] + 1));
    }
    return ranks;
}

// --- ObjectTypeStackRanks ----------------------------------------------------------------------

ObjectTypeStackRanks *ObjectTypeStackRanks::forDocument(Document *doc)
{
    if (!doc) {
        return nullptr;
    }
    static QPointer<Document> memoDocument;
    static QPointer<ObjectTypeStackRanks> memoRanks;
    if (memoDocument == doc && memoRanks) {
        return memoRanks;
    }
    auto *ranks = doc->findChild<ObjectTypeStackRanks *>(QString(), Qt::FindDirectChildrenOnly);
    if (!ranks) {
        ranks = new ObjectTypeStackRanks(doc);
    }
    memoDocument = doc;
    memoRanks = ranks;
    return ranks;
}

ObjectTypeStackRanks::ObjectTypeStackRanks(Document *doc)
    : QObject(doc)
{
    for (const auto &object : doc->objects()) {
        track(object.get());
    }
    connect(doc, &Document::objectAdded, this, &ObjectTypeStackRanks::track);
    connect(doc, &Document::bulkObjectsAdded, this, &ObjectTypeStackRanks::trackBatch);
    connect(doc, &Document::aboutToRemoveObject, this, &ObjectTypeStackRanks::untrack);
}

const StackRankTable &ObjectTypeStackRanks::current()
{
    if (m_dirty) {
        m_current.rankOf = ObjectType::stackRanks(m_types, &ObjectType::siblingStackKey);
        m_current.typeLevels = int(std::min<qint64>(qint64(m_types.size()) + 1, kMaxTypeLevels));
        qint64 departmentLevels = qint64(m_departments.size());
        for (const Department *department : m_departments) {
            departmentLevels = std::max(departmentLevels, qint64(department->stackOrder().value()) + 1);
        }
        if (departmentLevels > kMaxDepartmentLevels) {
            departmentLevels = kMaxDepartmentLevels;
        } else if (departmentLevels < 2) {
            departmentLevels = 1;
        }
        m_current.departmentLevels = int(departmentLevels);
        m_dirty = false;
        if (!m_primed) {
            m_published = m_current;
            m_primed = true;
        }
    }
    return m_current;
}

void ObjectTypeStackRanks::track(DocumentObject *obj)
{
    bool added = false;
    if (auto *type = qobject_cast<ObjectType *>(obj)) {
        if (std::find(m_types.begin(), m_types.end(), type) == m_types.end()) {
            m_types.push_back(type);
            added = true;
        }
    } else if (auto *department = qobject_cast<Department *>(obj)) {
        if (std::find(m_departments.begin(), m_departments.end(), department)
            == m_departments.end()) {
            m_departments.push_back(department);
            added = true;
        }
    }
    if (added) {
        connect(obj, &DocumentObject::objectChanged, this, &ObjectTypeStackRanks::markDirty);
        markDirty();
    }
}

void ObjectTypeStackRanks::trackBatch(const QList<DocumentObject *> &objects)
{
    for (DocumentObject *object : objects) {
        track(object);
    }
    markDirty();
}

void ObjectTypeStackRanks::untrack(DocumentObject *obj)
{
    bool removed = false;
    if (const auto it = std::find(m_types.begin(), m_types.end(), obj); it != m_types.end()) {
        m_types.erase(it);
        removed = true;
    } else if (const auto dit = std::find(m_departments.begin(), m_departments.end(), obj);
               dit != m_departments.end()) {
        m_departments.erase(dit);
        removed = true;
    }
    if (removed) {
        disconnect(obj, nullptr, this, nullptr);
        markDirty();
    }
}

void ObjectTypeStackRanks::markDirty()
{
    m_dirty = true;
    if (m_primed && !m_publishPending) {
        m_publishPending = true;
        QMetaObject::invokeMethod(this, &ObjectTypeStackRanks::publishIfChanged,
                                  Qt::QueuedConnection);
    }
}

void ObjectTypeStackRanks::publishIfChanged()
{
    m_publishPending = false;
    const StackRankTable &table = current();
    if (table == m_published) {
        return;
    }
    m_published = table;
    emit ranksChanged();
}

} // namespace Tavrin
