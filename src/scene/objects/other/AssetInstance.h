#pragma once

#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeString.h"
#include "scene/objects/SceneObject2D.h"

namespace Tavrin {

// A placed copy of an asset on the plan: the symbol it draws, the stored 3D model it shows
// and the definition asset whose values it follows. The definition link keeps its target id
// when the target is gone, so a dangling binding can be told from no binding.
class AssetInstance : public SceneObject2D
{
    Q_OBJECT

public:
    AssetInstance();
    ~AssetInstance() override;

    QString typeName() const override;

    // 1 symbol, 2 projected, 3 generated; any other value chooses automatically.
    AttributeInt &representation2D() { return m_representation2D; }
    const AttributeInt &representation2D() const { return m_representation2D; }
    AttributeLink &symbolAsset() { return m_symbolAsset; }
    const AttributeLink &symbolAsset() const { return m_symbolAsset; }
    AttributeString &model3DAssetId() { return m_model3DAssetId; }
    const AttributeString &model3DAssetId() const { return m_model3DAssetId; }
    AttributeLink &definitionAsset() { return m_definitionAsset; }
    const AttributeLink &definitionAsset() const { return m_definitionAsset; }

private:
    AttributeInt m_representation2D{0};
    AttributeLink m_symbolAsset;
    AttributeString m_model3DAssetId;
    AttributeLink m_definitionAsset;
};

} // namespace Tavrin
