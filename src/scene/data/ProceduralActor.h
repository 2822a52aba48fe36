#pragma once

#include "core/DocumentObject.h"

namespace Tavrin {

// A document object of type "ProceduralActor". For now only its type name is used: the scene
// registry lists objects of that name.
class ProceduralActor : public DocumentObject
{
    Q_OBJECT

public:
    ProceduralActor();
    ~ProceduralActor() override;

    QString typeName() const override;
};

} // namespace Tavrin
