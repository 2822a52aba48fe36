#include "core/DocumentObject.h"

#include "core/AttributeDefinition.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/Document.h"
#include "core/EditableAttribute.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <functional>

namespace Tavrin {

namespace {

const QString kInstanceSchema = QStringLiteral("InstanceSchema");

// One parsed copy per distinct schema text, shared by every object carrying it. The pool
// only holds weak references; expired ones are swept after a number of insertions
// proportional to the live size.
struct SharedSchema
{
    QString json;
    std::vector<AttributeDefinition> definitions;
};

struct SchemaPool
{
    QMutex mutex;
    QHash<size_t, std::vector<std::weak_ptr<SharedSchema>>> table;
    qsizetype entries = 0;
    qsizetype sweepThreshold = 256;

    std::shared_ptr<SharedSchema> findLocked(size_t hash, const QString &json) const
    {
        const auto it = table.constFind(hash);
        if (it == table.cend()) {
            return {};
        }
        for (const auto &weak : *it) {
            if (auto strong = weak.lock(); strong && strong->json == json) {
                return strong;
            }
        }
        return {};
    }

    void sweepLocked()
    {
        qsizetype live = 0;
        for (auto it = table.begin(); it != table.end();) {
            std::erase_if(*it, [](const std::weak_ptr<SharedSchema> &w) { return w.expired(); });
            if (it->empty()) {
                it = table.erase(it);
            } else {
                live += qsizetype(it->size());
                ++it;
            }
        }
        entries = live;
        sweepThreshold = std::max<qsizetype>(256, 2 * live);
    }
};

SchemaPool &schemaPool()
{
    static SchemaPool *pool = new SchemaPool;
    return *pool;
}

std::shared_ptr<SharedSchema> internSchema(const QString &json,
                                           const std::vector<AttributeDefinition> *definitions)
{
    const size_t hash = qHash(json, 0);
    SchemaPool &pool = schemaPool();
    {
        QMutexLocker lock(&pool.mutex);
        if (auto found = pool.findLocked(hash, json)) {
            return found;
        }
    }
    auto fresh = std::make_shared<SharedSchema>();
    fresh->json = json;
    fresh->definitions =
        definitions && !definitions->empty() ? *definitions : AttributeDefinition::fromJson(json);
    QMutexLocker lock(&pool.mutex);
    if (auto found = pool.findLocked(hash, json)) {
        return found;
    }
    pool.table[hash].push_back(fresh);
    if (++pool.entries >= pool.sweepThreshold) {
        pool.sweepLocked();
    }
    return fresh;
}

std::shared_ptr<const std::vector<AttributeDefinition>>
definitionsOf(const std::shared_ptr<SharedSchema> &shared)
{
    return std::shared_ptr<const std::vector<AttributeDefinition>>(shared, &shared->definitions);
}

void forEachLeaf(const std::vector<AttributeDefinition> &definitions,
                 const std::function<void(const AttributeDefinition &)> &visit)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            forEachLeaf(definition.children, visit);
        } else {
            visit(definition);
        }
    }
}

qint32 editorKindFor(const AttributeDefinition &definition)
{
    if (definition.type == AttributeType::Colour) {
        return 1;
    }
    if (definition.type == AttributeType::Text && definition.shape == AttributeShape::Choice &&
        !definition.options.isEmpty()) {
        return 14;
    }
    if (definition.shape == AttributeShape::List) {
        return 0;
    }
    if (definition.quantity == QuantityKind::Length) {
        return 4;
    }
    if (definition.quantity == QuantityKind::Angle) {
        return 2;
    }
    return 0;
}

} // namespace

DocumentObject::DocumentObject(QObject *parent) : QObject(parent)
{
    addAttribute(&m_label, QStringLiteral("Label"));
    addAttribute(&m_sortKey, QStringLiteral("SortKey"));
    addAttribute(&m_modifiedAt, QStringLiteral("ModifiedAt"));
}

DocumentObject::~DocumentObject()
{
    while (!m_dynamicAttributes.empty()) {
        m_dynamicAttributes.pop_back();
    }
    m_schema.reset();
}

void DocumentObject::recompute() {}

QVariantMap DocumentObject::attributesToPersistentMap() const
{
    return attributesToVariantMap();
}

QList<EditableAttribute> DocumentObject::editableAttributes() const
{
    return {};
}

std::vector<AttributeDefinition> DocumentObject::attributeDescriptions() const
{
    std::vector<AttributeDefinition> result;
    const QList<EditableAttribute> editables = editableAttributes();
    for (const EditableAttribute &editable : editables) {
        result.push_back(attributeFromEditable(editable));
    }
    for (const AttributeDefinition &definition : schemaDefinitions()) {
        AttributeDefinition copy = definition;
        copy.editorKind = editorKindFor(definition);
        result.push_back(std::move(copy));
    }
    return result;
}

void DocumentObject::registerInstanceSchema()
{
    if (!attributeByName(kInstanceSchema)) {
        addAttribute(&m_instanceSchema, kInstanceSchema);
    }
}

Attribute *DocumentObject::addDynamicAttribute(const AttributeDefinition &definition)
{
    if (definition.key.isEmpty() || attributeByName(definition.key)) {
        return nullptr;
    }
    std::unique_ptr<Attribute> attribute = makeAttribute(definition);
    if (!attribute) {
        return nullptr;
    }
    Attribute *raw = attribute.get();
    addAttribute(raw, definition.key);
    m_dynamicAttributes.push_back(std::move(attribute));
    return raw;
}

void DocumentObject::applySchema(const std::vector<AttributeDefinition> &schema)
{
    registerInstanceSchema();
    forEachLeaf(schema, [this](const AttributeDefinition &leaf) {
        Attribute *attribute = addDynamicAttribute(leaf);
        if (attribute && leaf.defaultValue.isValid() && !leaf.defaultValue.isNull()) {
            attribute->fromVariant(leaf.defaultValue);
        }
    });
    const auto shared = internSchema(AttributeDefinition::toJson(schema), &schema);
    m_schema = definitionsOf(shared);
    m_instanceSchema.setValue(shared->json);
}

void DocumentObject::applySchemaRef(const SchemaRef &schema)
{
    if (!schema.definitions) {
        return;
    }
    registerInstanceSchema();
    QSet<QString> names;
    for (const Attribute *attribute : attributes()) {
        names.insert(attribute->name());
    }
    forEachLeaf(*schema.definitions, [&](const AttributeDefinition &leaf) {
        if (leaf.key.isEmpty() || names.contains(leaf.key)) {
            return;
        }
        std::unique_ptr<Attribute> attribute = makeAttribute(leaf);
        if (!attribute) {
            return;
        }
        Attribute *raw = attribute.get();
        addAttribute(raw, leaf.key);
        m_dynamicAttributes.push_back(std::move(attribute));
        names.insert(leaf.key);
        if (leaf.defaultValue.isValid() && !leaf.defaultValue.isNull()) {
            raw->fromVariant(leaf.defaultValue);
        }
    });
    m_schema = schema.definitions;
    m_instanceSchema.setValue(schema.json);
}

void DocumentObject::restoreState(const QVariantMap &state)
{
    materializeDynamicAttributes(state);
    attributesFromVariantMap(state);
}

void DocumentObject::materializeDynamicAttributes(const QVariantMap &state)
{
    const QString json = state.value(kInstanceSchema).toString();
    if (json.isEmpty()) {
        return;
    }
    registerInstanceSchema();
    const auto shared = internSchema(json, nullptr);
    forEachLeaf(shared->definitions,
                [this](const AttributeDefinition &leaf) { addDynamicAttribute(leaf); });
    m_schema = definitionsOf(shared);
    // Raw: this runs on loader threads and must record and signal nothing.
    m_instanceSchema.fromVariant(shared->json);
}

const std::vector<AttributeDefinition> &DocumentObject::emptySchemaDefinitions()
{
    static const std::vector<AttributeDefinition> empty;
    return empty;
}

const std::vector<AttributeDefinition> &DocumentObject::schemaDefinitions() const
{
    return m_schema ? *m_schema : emptySchemaDefinitions();
}

SchemaRef DocumentObject::schemaRef() const
{
    if (!m_schema) {
        return {};
    }
    return {m_schema, m_instanceSchema.value()};
}

void DocumentObject::onReferencedObjectRemoved(DocumentObject *removed)
{
    if (!removed) {
        return;
    }
    const UniqueId removedId = removed->id();
    for (const auto &attribute : m_dynamicAttributes) {
        if (auto *link = dynamic_cast<AttributeLink *>(attribute.get())) {
            if (link->targetId() == removedId) {
                link->setLink(nullptr);
            }
        } else if (auto *list = dynamic_cast<AttributeLinkList *>(attribute.get())) {
            if (list->containsId(removedId)) {
                list->removeLinkWithoutNotify(removed);
                if (list->isStructural()) {
                    bumpStructuralGeneration();
                }
                if (Document *doc = document()) {
                    doc->signalAttributeChanged(list);
                }
            }
        }
    }
}

bool DocumentObject::acceptsMember(const DocumentObject *) const
{
    return false;
}

bool DocumentObject::containsMember(const DocumentObject *) const
{
    return false;
}

void DocumentObject::addMember(DocumentObject *) {}
void DocumentObject::removeMember(DocumentObject *) {}

void DocumentObject::removeMembers(const std::vector<DocumentObject *> &members)
{
    for (DocumentObject *member : members) {
        removeMember(member);
    }
}

bool DocumentObject::usesDesignOrganization() const
{
    return true;
}

void DocumentObject::onAssignedToContainer() {}
void DocumentObject::onRecreatedFromHistory() {}

} // namespace Tavrin
