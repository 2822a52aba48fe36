#pragma once

#include <QByteArray>
#include <QIconEngine>
#include <QString>

namespace Tavrin {

// Renders an already recoloured SVG (and an optional corner badge) at exactly the size and
// device pixel ratio asked for, keeping the results in the application pixmap cache. Engines
// with the same SVG and badge share cache entries.
class SvgIconEngine : public QIconEngine
{
public:
    SvgIconEngine(const QByteArray &svg, const QString &badgePath);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QString key() const override;
    QIconEngine *clone() const override;

    // The pixmap-cache key of one rendering; a scale of 0 or less counts as 1.
    QString cacheKey(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) const;
    quint64 engineKey() const { return m_key; }

private:
    QPixmap renderBase(const QSize &size, qreal scale) const;

    QByteArray m_svg;
    QString m_badgePath;
    quint64 m_key = 0;
};

} // namespace Tavrin
