#pragma once

#include "core/AttributeString.h"
#include "core/DocumentObject.h"

namespace Tavrin {

// Data only: names a procedurally generated piece of geometry. The program stores and reloads
// its three texts but never reads them itself; it exists so that documents holding such
// objects keep them intact.
class ProceduralActor : public DocumentObject
{
    Q_OBJECT

public:
    ProceduralActor();
    ~ProceduralActor() override;

    QString typeName() const override;

    AttributeString &defName() { return m_defName; }
    const AttributeString &defName() const { return m_defName; }
    AttributeString &geometryType() { return m_geometryType; }
    const AttributeString &geometryType() const { return m_geometryType; }
    AttributeString &geometryParams() { return m_geometryParams; }
    const AttributeString &geometryParams() const { return m_geometryParams; }

private:
    AttributeString m_defName;
    AttributeString m_geometryType;
    AttributeString m_geometryParams;
};

} // namespace Tavrin
