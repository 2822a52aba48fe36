#include "gui/theme/ThemedIcon.h"

#include "gui/theme/SvgIconEngine.h"
#include "gui/theme/ThemeManager.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace Tavrin {

QIcon themedIcon(const QString &path, const QColor &color, int nominalSize,
                 const QString &badgePath)
{
    Q_UNUSED(nominalSize);
    const QByteArray svg = themedIconSvg(path, color);
    if (svg.isEmpty() || !QSvgRenderer(svg).isValid()) {
        return QIcon();
    }
    return QIcon(new SvgIconEngine(svg, badgePath));
}

QByteArray themedIconSvg(const QString &path, const QColor &color)
{
    QFile file(themedIconPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    QString text = QString::fromUtf8(file.readAll());
    const QString name = color.name(QColor::HexRgb);
    text.replace(QStringLiteral("currentColor"), name, Qt::CaseSensitive);
    text.replace(QStringLiteral("#c0c0c0"), name, Qt::CaseInsensitive);
    return text.toUtf8();
}

QString themedIconPath(const QString &path)
{
    if (ThemeManager::instance().currentName() != "Light") {
        return path;
    }
    static const std::pair<QLatin1String, QLatin1String> k_pairs[] = {
        {QLatin1String(":/icons/tools/"), QLatin1String(":/icons/tools-light/")},
        {QLatin1String(":/icons/ui/"), QLatin1String(":/icons/ui-light/")}};
    for (const auto &[dark, light] : k_pairs) {
        if (path.startsWith(dark)) {
            const QString candidate = light + path.mid(dark.size());
            return QFile::exists(candidate) ? candidate : path;
        }
    }
    return path;
}

void paintIconBadge(QPainter *painter, const QRectF &target, const QString &badgePath)
{
    if (!painter || badgePath.isEmpty() || !(target.width() > 0) || !(target.height() > 0)) {
        return;
    }
    QSvgRenderer badge(badgePath);
    if (!badge.isValid()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double side = std::max(0.45 * target.width(), 8.0);
    badge.render(painter, QRectF(target.right() - side, target.bottom() - side, side, side));
    painter->restore();
}

} // namespace Tavrin
