#include "core/UniqueId.h"

namespace Tavrin {

UniqueId::UniqueId() : m_uuid(QUuid::createUuid()) {}

UniqueId UniqueId::fromString(QStringView text)
{
    return UniqueId(QUuid::fromString(text));
}

QString UniqueId::toString() const
{
    return m_uuid.toString(QUuid::WithoutBraces);
}

} // namespace Tavrin
