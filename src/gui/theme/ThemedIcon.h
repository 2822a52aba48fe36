#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace Tavrin {

// Icons drawn from monochrome resource SVGs in a palette colour. They do not follow the theme by
// themselves: owners remake them on ThemeManager::themeChanged.

// A null icon when the recoloured SVG is empty or does not parse. The engine renders at whatever
// size the icon is asked for; nominalSize is only the caller's intent.
QIcon themedIcon(const QString &path, const QColor &color, int nominalSize = 16,
                 const QString &badgePath = QString());

// The chosen file with every "currentColor" (exact case) and "#c0c0c0" (any case) replaced by
// the colour as #rrggbb; empty when the file cannot be read.
QByteArray themedIconSvg(const QString &path, const QColor &color);

// The light-theme variant of a tool or interface icon while the Light theme is current, when such
// a file exists; the path unchanged otherwise.
QString themedIconPath(const QString &path);

// Draws the badge SVG into the bottom-right corner of the target, max(0.45 × width, 8) square.
void paintIconBadge(QPainter *painter, const QRectF &target, const QString &badgePath);

} // namespace Tavrin
