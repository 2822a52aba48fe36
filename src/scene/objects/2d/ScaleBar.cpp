#include "scene/objects/2d/ScaleBar.h"

namespace Tavrin {

ScaleBar::ScaleBar()
{
    label().fromVariant(QStringLiteral("Scale Bar"));
    addAttribute(&m_scaleSource, QStringLiteral("ScaleSource"));
    addAttribute(&m_drawingScale, QStringLiteral("DrawingScale"));
}

ScaleBar::~ScaleBar() = default;

QString ScaleBar::typeName() const
{
    return QStringLiteral("ScaleBar");
}

} // namespace Tavrin
