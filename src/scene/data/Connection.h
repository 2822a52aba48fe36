#pragma once

#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "core/AttributeVector.h"
#include "core/DocumentObject.h"

namespace Tavrin {

// A persistent relation between two objects, with a free-text kind ("hanging" for an object
// hung on a truss or pipe) and a point at each end whose meaning belongs to the code that
// makes that kind. When an end leaves the document its link is cleared, undoably; the
// connection itself stays, since removing dangling connections is the deleting operation's
// business.
class Connection : public DocumentObject
{
    Q_OBJECT

public:
    Connection();
    ~Connection() override;

    QString typeName() const override;
    void recompute() override;
    void onReferencedObjectRemoved(DocumentObject *removed) override;

    AttributeLink &fromObject() { return m_fromObject; }
    const AttributeLink &fromObject() const { return m_fromObject; }
    AttributeLink &toObject() { return m_toObject; }
    const AttributeLink &toObject() const { return m_toObject; }
    AttributeString &connectionType() { return m_connectionType; }
    const AttributeString &connectionType() const { return m_connectionType; }
    AttributeVector &fromPoint() { return m_fromPoint; }
    const AttributeVector &fromPoint() const { return m_fromPoint; }
    AttributeVector &toPoint() { return m_toPoint; }
    const AttributeVector &toPoint() const { return m_toPoint; }

private:
    AttributeLink m_fromObject;
    AttributeLink m_toObject;
    AttributeString m_connectionType;
    AttributeVector m_fromPoint;
    AttributeVector m_toPoint;
};

} // namespace Tavrin
