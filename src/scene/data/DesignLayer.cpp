#include "scene/data/DesignLayer.h"

#include "core/AttributeLink.h"
#include "core/Document.h"
#include "core/SortKey.h"

#include <QSet>

#include <algorithm>

namespace Tavrin {

namespace {

using ObjectList = std::vector<DocumentObject *>;

const QString kDesignLayerLink = QStringLiteral("DesignLayer");

// The siblings once each, nulls dropped: a scope passed with repeats must not move an object
// twice.
ObjectList uniqueSiblings(const ObjectList &siblings)
{
    ObjectList result;
    result.reserve(siblings.size());
    QSet<const DocumentObject *> seen;
    for (DocumentObject *object : siblings) {
        if (object && !seen.contains(object)) {
            seen.insert(object);
            result.push_back(object);
        }
    }
    return result;
}

QSet<const DocumentObject *> movingSet(const ObjectList &moving)
{
    QSet<const DocumentObject *> set;
    for (const DocumentObject *object : moving) {
        if (object) {
            set.insert(object);
        }
    }
    return set;
}

void sortIntoStackingOrder(ObjectList &objects)
{
    std::sort(objects.begin(), objects.end(), &DesignLayer::stacksBefore);
}

} // namespace

DesignLayer::DesignLayer()
{
    addAttribute(&m_name, QStringLiteral("Name"));
    addAttribute(&m_description, QStringLiteral("Description"));
    addAttribute(&m_visibility, QStringLiteral("Visibility"));
    addAttribute(&m_locked, QStringLiteral("Locked"));
    addAttribute(&m_stackOrder, QStringLiteral("StackOrder"));
    addAttribute(&m_designLayerScale, QStringLiteral("DesignLayerScale"));
    addAttribute(&m_type, QStringLiteral("Type"));
    // Outside any document, so the setters record and signal nothing.
    m_visibility.setValue(1.0);
    m_designLayerScale.setValue(1.0);
}

DesignLayer::~DesignLayer() = default;

QString DesignLayer::typeName() const
{
    return QStringLiteral("DesignLayer");
}

bool DesignLayer::stacksBefore(const DocumentObject *a, const DocumentObject *b)
{
    const QString &ka = a->sortKey().value();
    const QString &kb = b->sortKey().value();
    if (ka != kb) {
        return ka < kb;
    }
    return a->id() < b->id();
}

QString DesignLayer::mintSortKey(const Document *doc)
{
    if (!sortKeyCacheValid) {
        if (doc) {
            // Only placed objects carry a "DesignLayer" link, so the link identifies them
            // without this library knowing their class.
            for (const auto &object : doc->objects()) {
                const auto *link =
                    dynamic_cast<const AttributeLink *>(object->attributeByName(kDesignLayerLink));
                if (!link || link->targetId() != id()) {
                    continue;
                }
                const QString &key = object->sortKey().value();
                if (key > m_sortKeyCache) {
                    m_sortKeyCache = key;
                }
            }
        }
        sortKeyCacheValid = true;
    }
    m_sortKeyCache = SortKey::after(m_sortKeyCache);
    return m_sortKeyCache;
}

void DesignLayer::sendToFrontAmong(const ObjectList &siblingsIn, const ObjectList &moving)
{
    if (moving.empty()) {
        return;
    }
    const ObjectList siblings = uniqueSiblings(siblingsIn);
    const QSet<const DocumentObject *> moves = movingSet(moving);
    QString top;
    ObjectList moved;
    for (DocumentObject *object : siblings) {
        if (moves.contains(object)) {
            moved.push_back(object);
        } else if (object->sortKey().value() > top) {
            top = object->sortKey().value();
        }
    }
    sortIntoStackingOrder(moved);
    QString key = top;
    for (DocumentObject *object : moved) {
        key = SortKey::after(key);
        object->sortKey().setValue(key);
    }
}

void DesignLayer::sendToBackAmong(const ObjectList &siblingsIn, const ObjectList &moving)
{
    if (moving.empty()) {
        return;
    }
    const ObjectList siblings = uniqueSiblings(siblingsIn);
    const QSet<const DocumentObject *> moves = movingSet(moving);
    QString bottom;
    bool hasBottom = false;
    ObjectList moved;
    for (DocumentObject *object : siblings) {
        if (moves.contains(object)) {
            moved.push_back(object);
        } else if (!hasBottom || object->sortKey().value() < bottom) {
            bottom = object->sortKey().value();
            hasBottom = true;
        }
    }
    sortIntoStackingOrder(moved);
    QString previous;
    for (DocumentObject *object : moved) {
        const QString key =
            hasBottom ? SortKey::between(previous, bottom) : SortKey::after(previous);
        object->sortKey().setValue(key);
        previous = key;
    }
}

void DesignLayer::bringForwardAmong(const ObjectList &siblingsIn, const ObjectList &moving)
{
    if (moving.empty()) {
        return;
    }
    ObjectList order = uniqueSiblings(siblingsIn);
    sortIntoStackingOrder(order);
    const QSet<const DocumentObject *> moves = movingSet(moving);
    const qsizetype n = qsizetype(order.size());
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (!moves.contains(order[size_t(i)])) {
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && moves.contains(order[size_t(j)])) {
            ++j;
        }
        if (j >= n) {
            continue;
        }
        // Read now: an entry above that moved earlier in this walk contributes its new key.
        const QString lower = order[size_t(j)]->sortKey().value();
        const QString upper = j + 1 < n ? order[size_t(j + 1)]->sortKey().value() : QString();
        order[size_t(i)]->sortKey().setValue(SortKey::between(lower, upper));
    }
}

void DesignLayer::sendBackwardAmong(const ObjectList &siblingsIn, const ObjectList &moving)
{
    if (moving.empty()) {
        return;
    }
    ObjectList order = uniqueSiblings(siblingsIn);
    sortIntoStackingOrder(order);
    const QSet<const DocumentObject *> moves = movingSet(moving);
    const qsizetype n = qsizetype(order.size());
    for (qsizetype i = 1; i < n; ++i) {
        if (!moves.contains(order[size_t(i)])) {
            continue;
        }
        qsizetype j = i - 1;
        while (j >= 0 && moves.contains(order[size_t(j)])) {
            --j;
        }
        if (j < 0) {
            continue;
        }
        const QString upper = order[size_t(j)]->sortKey().value();
        const QString lower = j > 0 ? order[size_t(j - 1)]->sortKey().value() : QString();
        order[size_t(i)]->sortKey().setValue(SortKey::between(lower, upper));
    }
}

} // namespace Tavrin
