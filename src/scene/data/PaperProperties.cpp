#include "scene/data/PaperProperties.h"

namespace Tavrin {

PaperProperties::PaperProperties() = default;
PaperProperties::~PaperProperties() = default;

QString PaperProperties::typeName() const
{
    return QStringLiteral("PaperProperties");
}

} // namespace Tavrin
