#pragma once

#include "core/AttributeBool.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/DocumentObject.h"

#include <type_traits>
#include <vector>

namespace Tavrin {

class Document;

// A layer of the design canvas: the name, visibility, lock, place among layers and drawing
// scale that apply to every object linked to it through its "DesignLayer" attribute. It also
// holds the stacking functions of the canvas: objects of one stacking scope are drawn in
// ascending SortKey text order (UTF-16 code units, case-sensitive), ties broken by UniqueId,
// the first at the back. The moves open no transaction and rewrite only the moved objects'
// keys through the attribute setter, so the caller's transaction makes one undo step.
class DesignLayer : public DocumentObject
{
    Q_OBJECT

public:
    DesignLayer();
    ~DesignLayer() override;

    QString typeName() const override;

    // A key sorting after every key on this layer. The greatest key is cached on first use
    // and advanced by each mint, so successive mints stack in order even before the minted
    // keys are written; clear sortKeyCacheValid after rewriting the keys of the layer's
    // objects by other means. A null document mints from the empty cache.
    QString mintSortKey(const Document *doc);
    const QString &sortKeyCache() const { return m_sortKeyCache; }

    // siblings is the whole stacking scope, moving the objects to move (by identity); moving
    // objects outside siblings are ignored.
    static void sendToFrontAmong(const std::vector<DocumentObject *> &siblings,
                                 const std::vector<DocumentObject *> &moving);
    static void sendToBackAmong(const std::vector<DocumentObject *> &siblings,
                                const std::vector<DocumentObject *> &moving);
    static void bringForwardAmong(const std::vector<DocumentObject *> &siblings,
                                  const std::vector<DocumentObject *> &moving);
    static void sendBackwardAmong(const std::vector<DocumentObject *> &siblings,
                                  const std::vector<DocumentObject *> &moving);

    // The same moves for lists of a derived class (the canvas passes scene objects).
    template <class T>
        requires(std::is_base_of_v<DocumentObject, T> && !std::is_same_v<T, DocumentObject>)
    static void sendToFrontAmong(const std::vector<T *> &siblings, const std::vector<T *> &moving)
    {
        sendToFrontAmong(asObjects(siblings), asObjects(moving));
    }
    template <class T>
        requires(std::is_base_of_v<DocumentObject, T> && !std::is_same_v<T, DocumentObject>)
    static void sendToBackAmong(const std::vector<T *> &siblings, const std::vector<T *> &moving)
    {
        sendToBackAmong(asObjects(siblings), asObjects(moving));
    }
    template <class T>
        requires(std::is_base_of_v<DocumentObject, T> && !std::is_same_v<T, DocumentObject>)
    static void bringForwardAmong(const std::vector<T *> &siblings, const std::vector<T *> &moving)
    {
        bringForwardAmong(asObjects(siblings), asObjects(moving));
    }
    template <class T>
        requires(std::is_base_of_v<DocumentObject, T> && !std::is_same_v<T, DocumentObject>)
    static void sendBackwardAmong(const std::vector<T *> &siblings, const std::vector<T *> &moving)
    {
        sendBackwardAmong(asObjects(siblings), asObjects(moving));
    }

    // Stacking order of two objects: SortKey text, then UniqueId.
    static bool stacksBefore(const DocumentObject *a, const DocumentObject *b);

    AttributeString &name() { return m_name; }
    const AttributeString &name() const { return m_name; }
    AttributeString &description() { return m_description; }
    const AttributeString &description() const { return m_description; }
    // Opacity factor of the layer's objects: 0.0 hidden to 1.0 shown.
    AttributeFloat &visibility() { return m_visibility; }
    const AttributeFloat &visibility() const { return m_visibility; }
    AttributeBool &locked() { return m_locked; }
    const AttributeBool &locked() const { return m_locked; }
    AttributeInt &stackOrder() { return m_stackOrder; }
    const AttributeInt &stackOrder() const { return m_stackOrder; }
    // The denominator N of the drawing scale 1:N.
    AttributeFloat &designLayerScale() { return m_designLayerScale; }
    const AttributeFloat &designLayerScale() const { return m_designLayerScale; }
    // Free text kept with the layer and not interpreted by it.
    AttributeString &type() { return m_type; }
    const AttributeString &type() const { return m_type; }

    // Public on purpose: whoever rewrites the keys of this layer's objects clears it.
    bool sortKeyCacheValid = false;

private:
    template <class T>
    static std::vector<DocumentObject *> asObjects(const std::vector<T *> &list)
    {
        return std::vector<DocumentObject *>(list.begin(), list.end());
    }

    AttributeString m_name;
    AttributeString m_description;
    AttributeFloat m_visibility;
    AttributeBool m_locked;
    AttributeInt m_stackOrder;
    AttributeFloat m_designLayerScale;
    AttributeString m_type;
    QString m_sortKeyCache;
};

} // namespace Tavrin
