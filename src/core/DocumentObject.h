#pragma once

#include "core/AttributeContainer.h"
#include "core/AttributeFloat.h"
#include "core/AttributeString.h"
#include "core/SchemaRef.h"
#include "core/UniqueId.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Tavrin {

class AttributeDefinition;
class EditableAttribute;

// Base of every persistent object of a document. Gives the object its identity, the three
// attributes every object saves ("Label", "SortKey", "ModifiedAt") and the virtual
// operations through which the document, undo, loading, containers and the attribute
// editors treat all objects alike. It knows its document only through the attribute
// container and never knows views.
class DocumentObject : public QObject, public AttributeContainer
{
    Q_OBJECT

public:
    explicit DocumentObject(QObject *parent = nullptr);
    ~DocumentObject() override;

    DocumentObject *asDocumentObject() override { return this; }
    // The persistent type name by which the factory recreates the object.
    virtual QString typeName() const = 0;
    virtual void recompute();
    virtual QVariantMap attributesToPersistentMap() const;
    virtual QList<EditableAttribute> editableAttributes() const;
    virtual std::vector<AttributeDefinition> attributeDescriptions() const;
    // Creates the schema attributes a stored state needs, before its values are applied.
    virtual void materializeDynamicAttributes(const QVariantMap &state);
    // Takes a stored state whole: the schema attributes it needs, then its values.
    void restoreState(const QVariantMap &state);
    virtual void onReferencedObjectRemoved(DocumentObject *removed);
    virtual bool acceptsMember(const DocumentObject *member) const;
    virtual bool containsMember(const DocumentObject *member) const;
    virtual void addMember(DocumentObject *member);
    virtual void removeMember(DocumentObject *member);
    virtual void removeMembers(const std::vector<DocumentObject *> &members);
    virtual bool usesDesignOrganization() const;
    virtual void onAssignedToContainer();
    virtual void onRecreatedFromHistory();

    Attribute *addDynamicAttribute(const AttributeDefinition &definition);
    void applySchema(const std::vector<AttributeDefinition> &schema);
    void applySchemaRef(const SchemaRef &schema);
    static const std::vector<AttributeDefinition> &emptySchemaDefinitions();
    const std::vector<AttributeDefinition> &schemaDefinitions() const;
    SchemaRef schemaRef() const;
    const std::vector<std::unique_ptr<Attribute>> &dynamicAttributes() const
    {
        return m_dynamicAttributes;
    }

    const UniqueId &id() const { return m_id; }
    // Only before the object joins a document (loading, recreation from history).
    void setId(const UniqueId &id) { m_id = id; }

    AttributeString &label() { return m_label; }
    const AttributeString &label() const { return m_label; }
    AttributeString &sortKey() { return m_sortKey; }
    const AttributeString &sortKey() const { return m_sortKey; }
    AttributeFloat &modifiedAt() { return m_modifiedAt; }
    const AttributeFloat &modifiedAt() const { return m_modifiedAt; }
    const AttributeString &instanceSchema() const { return m_instanceSchema; }

    quint32 bulkBatchId() const { return m_bulkBatchId; }

Q_SIGNALS:
    void objectChanged();

private:
    friend class Document;

    void registerInstanceSchema();

    AttributeString m_label;
    AttributeString m_sortKey;
    AttributeFloat m_modifiedAt;
    std::vector<std::unique_ptr<Attribute>> m_dynamicAttributes;
    std::shared_ptr<const std::vector<AttributeDefinition>> m_schema;
    AttributeString m_instanceSchema;
    UniqueId m_id;
    quint32 m_bulkBatchId = 0;
};

} // namespace Tavrin
