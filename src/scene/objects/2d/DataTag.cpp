#include "scene/objects/2d/DataTag.h"

namespace Tavrin {

DataTag::DataTag()
{
    addAttribute(&m_attributeName, QStringLiteral("AttributeName"));
}

DataTag::~DataTag() = default;

QString DataTag::typeName() const
{
    return QStringLiteral("DataTag");
}

} // namespace Tavrin
