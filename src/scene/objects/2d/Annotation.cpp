#include "scene/objects/2d/Annotation.h"

namespace Tavrin {

Annotation::Annotation()
{
    label().fromVariant(QStringLiteral("Annotation"));
    addAttribute(&m_leaderObjectEnd, QStringLiteral("LeaderObjectEnd"));
    addAttribute(&m_shape, QStringLiteral("Shape"));
}

Annotation::~Annotation() = default;

QString Annotation::typeName() const
{
    return QStringLiteral("Annotation");
}

} // namespace Tavrin
