#include "gui/theme/SvgIconEngine.h"

#include "gui/theme/ThemedIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <cmath>

namespace Tavrin {

SvgIconEngine::SvgIconEngine(const QByteArray &svg, const QString &badgePath)
    : m_svg(svg), m_badgePath(badgePath),
      m_key(quint64(qHash(svg, 0)) ^ (quint64(qHash(badgePath, 0)) * 0x9E3779B97F4A7C15ULL))
{
}

void SvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                          QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap pm = scaledPixmap(rect.size(), mode, state, ratio);
    if (!pm.isNull()) {
        painter->drawPixmap(QRectF(rect), pm, QRectF(pm.rect()));
    }
}

QSize SvgIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QString SvgIconEngine::cacheKey(const QSize &size, QIcon::Mode mode, QIcon::State state,
                                qreal scale) const
{
    if (scale <= 0) {
        scale = 1.0;
    }
    return QStringLiteral("Tavrin.svgicon.%1.%2x%3@%4.%5.%6")
        .arg(m_key)
        .arg(size.width())
        .arg(size.height())
        .arg(qRound(scale * 100))
        .arg(int(mode))
        .arg(int(state));
}

QPixmap SvgIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                                    qreal scale)
{
    if (scale <= 0) {
        scale = 1.0;
    }
    const QString key = cacheKey(size, mode, state, scale);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) {
        return pm;
    }
    pm = renderBase(size, scale);
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (mode != QIcon::Normal && !pm.isNull() && app && QApplication::style()) {
        QStyleOption option;
        option.palette = QApplication::palette();
        pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    QPixmapCache::insert(key, pm);
    return pm;
}

QPixmap SvgIconEngine::renderBase(const QSize &size, qreal scale) const
{
    QSvgRenderer renderer(m_svg);
    if (!renderer.isValid()) {
        return QPixmap();
    }
    const int width = std::max(1, int(std::round(size.width() * scale)));
    const int height = std::max(1, int(std::round(size.height() * scale)));
    QPixmap pm(width, height);
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF logical(0, 0, size.width(), size.height());
    renderer.render(&painter, logical);
    paintIconBadge(&painter, logical, m_badgePath);
    return pm;
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("Tavrin::SvgIconEngine");
}

QIconEngine *SvgIconEngine::clone() const
{
    return new SvgIconEngine(m_svg, m_badgePath);
}

} // namespace Tavrin
