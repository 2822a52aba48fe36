#include "scene/objects/other/AssetInstance.h"

namespace Tavrin {

AssetInstance::AssetInstance()
{
    addAttribute(&m_representation2D, QStringLiteral("Representation2D"));
    addAttribute(&m_symbolAsset, QStringLiteral("SymbolAsset"));
    addAttribute(&m_model3DAssetId, QStringLiteral("Model3DAssetId"));
    addAttribute(&m_definitionAsset, QStringLiteral("DefinitionAsset"));
}

AssetInstance::~AssetInstance() = default;

QString AssetInstance::typeName() const
{
    return QStringLiteral("AssetInstance");
}

} // namespace Tavrin
