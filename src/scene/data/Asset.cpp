#include "scene/data/Asset.h"

namespace Tavrin {

Asset::Asset() = default;

Asset::~Asset() = default;

QString Asset::typeName() const
{
    return QStringLiteral("Asset");
}

} // namespace Tavrin
