#pragma once

#include "core/DocumentObject.h"

namespace Tavrin {

// A reusable definition that placed instances refer to. For now only its identity as a
// document object of type "Asset" is used: the scene registry lists it, and an object's
// "ParentAsset" counts only when it resolves to one.
class Asset : public DocumentObject
{
    Q_OBJECT

public:
    Asset();
    ~Asset() override;

    QString typeName() const override;
};

} // namespace Tavrin
