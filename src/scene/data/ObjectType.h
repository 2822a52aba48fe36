#pragma once

#include "core/AttributeDefinition.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "core/DocumentObject.h"
#include "scene/data/Appearance2D.h"
#include "scene/data/CapabilityInfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace Tavrin {

class Department;
class Document;

// An object type (a "class" to users): classifies placed objects through their "ObjectType"
// link, forms a hierarchy through its "Parent" link, carries identification colours, a stroke
// of its own (its Appearance2D bundle) and the attribute schema equipment of the type gets.
// "Name" and "Parent" are the program's structural attributes: changing them invalidates the
// caches keyed on the structural generation. A Parent link to anything but an object type
// counts as no parent; every walk up the hierarchy is bounded, so a cyclic file cannot hang.
class ObjectType : public DocumentObject
{
    Q_OBJECT

public:
    using StackKey = std::function<qint64(const ObjectType *)>;

    ObjectType();
    ~ObjectType() override;

    QString typeName() const override;

    // The type's own schema only; parents' schemas are not merged here.
    std::vector<AttributeDefinition> attributeDefinitions() const;
    void setAttributeDefinitions(const std::vector<AttributeDefinition> &definitions);

    // The names from the top-level ancestor down to this type, joined by "-", at most 64
    // ancestors deep.
    QString displayPath() const;
    // The same path with each level shown under its user-facing name.
    QString shownDisplayPath() const;
    // The object type the Parent link resolves to, or null.
    ObjectType *parentType() const;
    // Types whose parent is this one, in the dependency graph's (unsorted) order; empty
    // outside a document.
    std::vector<ObjectType *> childTypes() const;

    // 4 x StackOrder + (built-in default stack order + 1): one StackOrder step outweighs any
    // built-in category.
    static qint64 siblingStackKey(const ObjectType *type);
    // Parents before descendants, siblings by ascending key then UniqueId; types on a cycle
    // of Parent links within the given set are left out.
    static std::vector<ObjectType *> flattenedHierarchy(const std::vector<ObjectType *> &types,
                                                        const StackKey &key);
    // Rank 1 for the last type of the flattened hierarchy, up to 1023 for the first; adjacent
    // siblings with equal keys share a rank.
    static QHash<const ObjectType *, int> stackRanks(const std::vector<ObjectType *> &types,
                                                     const StackKey &key);

    Appearance2D &appearance() { return m_appearance; }
    const Appearance2D &appearance() const { return m_appearance; }
    AttributeString &name() { return m_name; }
    const AttributeString &name() const { return m_name; }
    AttributeString &description() { return m_description; }
    const AttributeString &description() const { return m_description; }
    // Opacity factor 0.0 to 1.0; views take the smallest along the type and its ancestors.
    AttributeFloat &visibility() { return m_visibility; }
    const AttributeFloat &visibility() const { return m_visibility; }
    AttributeInt &stackOrder() { return m_stackOrder; }
    const AttributeInt &stackOrder() const { return m_stackOrder; }
    AttributeLink &parentLink() { return m_parent; }
    const AttributeLink &parentLink() const { return m_parent; }
    AttributeInt &strokeColour() { return m_strokeColour; }
    const AttributeInt &strokeColour() const { return m_strokeColour; }
    AttributeInt &fillColour() { return m_fillColour; }
    const AttributeInt &fillColour() const { return m_fillColour; }
    // JSON text of a list of attribute definitions.
    AttributeString &attributeSchema() { return m_attributeSchema; }
    const AttributeString &attributeSchema() const { return m_attributeSchema; }

    // Capability cache of this type, never saved (see typeCapabilitiesOf): the structural
    // generation it was filled at (0: never), the value, and the top of an ancestor chain
    // without seed type whose Parent id is set but not yet resolved.
    quint64 capsGeneration = 0;
    CapabilityInfo capsCache;
    QPointer<ObjectType> capsAnchor;

private:
    QString pathOf(const std::function<QString(const QString &)> &shown) const;

    Appearance2D m_appearance;
    AttributeString m_name;
    AttributeString m_description;
    AttributeFloat m_visibility;
    AttributeInt m_stackOrder;
    AttributeLink m_parent;
    AttributeInt m_strokeColour;
    AttributeInt m_fillColour;
    AttributeString m_attributeSchema;
};

// The stacking ranks of a document's object types and the number of stacking levels of types
// and departments. A type without an entry has no rank.
struct StackRankTable
{
    QHash<const ObjectType *, int> rankOf;
    int typeLevels = 1;
    int departmentLevels = 1;

    friend bool operator==(const StackRankTable &, const StackRankTable &) = default;
};

// Keeps the stacking ranks of one document's object types current and announces a change at
// most once per turn of the event loop, however many edits came in that turn, and not at all
// when the ranks come out the same. A child of its document, one per document, obtained only
// through forDocument(); GUI thread only.
class ObjectTypeStackRanks : public QObject
{
    Q_OBJECT

public:
    static ObjectTypeStackRanks *forDocument(Document *doc);

    // Recomputes when dirty. The first table is published silently.
    const StackRankTable &current();

    const std::vector<ObjectType *> &trackedTypes() const { return m_types; }
    const std::vector<Department *> &trackedDepartments() const { return m_departments; }

public Q_SLOTS:
    void track(Tavrin::DocumentObject *obj);
    void untrack(Tavrin::DocumentObject *obj);
    void markDirty();
    void publishIfChanged();

Q_SIGNALS:
    void ranksChanged();

private:
    explicit ObjectTypeStackRanks(Document *doc);
    void trackBatch(const QList<Tavrin::DocumentObject *> &objects);

    std::vector<ObjectType *> m_types;
    std::vector<Department *> m_departments;
    StackRankTable m_current;
    StackRankTable m_published;
    bool m_dirty = true;
    bool m_primed = false;
    bool m_publishPending = false;
};

} // namespace Tavrin
