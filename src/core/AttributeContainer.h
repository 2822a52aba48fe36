#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

namespace Tavrin {

class Attribute;
class Document;
class DocumentObject;

// Holds the attributes of one object, in registration order, without owning them (they are
// members of the object or owned by it). Its map forms are raw: nothing is recorded or
// signalled, which is what loading and recreation from history need.
class AttributeContainer
{
public:
    AttributeContainer() = default;
    AttributeContainer(const AttributeContainer &) = delete;
    AttributeContainer &operator=(const AttributeContainer &) = delete;
    virtual ~AttributeContainer();

    virtual DocumentObject *asDocumentObject();

    void addAttribute(Attribute *attribute, const QString &name);
    Attribute *attributeByName(const QString &name) const;

    QVariantMap attributesToVariantMap() const;
    void attributesFromVariantMap(const QVariantMap &map);
    QVariantMap attributeModifiedTimesToMap() const;
    void attributeModifiedTimesFromMap(const QVariantMap &map);

    const std::vector<Attribute *> &attributes() const { return m_attributes; }
    // The link attributes among them, so that the document can keep link pointers sound
    // without visiting every attribute of every object.
    const std::vector<Attribute *> &linkAttributes() const { return m_linkAttributes; }

    Document *document() const { return m_document; }
    void setDocument(Document *document) { m_document = document; }

private:
    std::vector<Attribute *> m_attributes;
    std::vector<Attribute *> m_linkAttributes;
    Document *m_document = nullptr;
};

} // namespace Tavrin
