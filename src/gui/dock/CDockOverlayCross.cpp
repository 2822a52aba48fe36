#include "gui/dock/CDockOverlayCross.h"

#include <QPainter>
#include <QPainterPath>

namespace ads {

namespace {

constexpr int Gap = 4;
const DockWidgetArea Sides[] = {LeftDockWidgetArea, RightDockWidgetArea, TopDockWidgetArea,
                                BottomDockWidgetArea, CenterDockWidgetArea};

QPoint offsetFor(DockWidgetArea side)
{
    const int step = CDockOverlayCross::TargetSize + Gap;
    switch (side) {
    case LeftDockWidgetArea:
        return {-step, 0};
    case RightDockWidgetArea:
        return {step, 0};
    case TopDockWidgetArea:
        return {0, -step};
    case BottomDockWidgetArea:
        return {0, step};
    default:
        return {0, 0};
    }
}

} // namespace

CDockOverlayCross::CDockOverlayCross(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_colors.insert(FrameColor, QColor(0x33, 0x99, 0xff));
    m_colors.insert(BackgroundColor, QColor(0xff, 0xff, 0xff));
    m_colors.insert(OverlayColor, QColor(0x33, 0x99, 0xff, 64));
    m_colors.insert(ArrowColor, QColor(0xff, 0xff, 0xff));
    m_colors.insert(ShadowColor, QColor(0, 0, 0, 64));
}

void CDockOverlayCross::setIconColors(const QString &colors)
{
    m_iconColors = colors;
    static const QHash<QString, int> roles = {{QStringLiteral("Frame"), FrameColor},
                                              {QStringLiteral("Background"), BackgroundColor},
                                              {QStringLiteral("Overlay"), OverlayColor},
                                              {QStringLiteral("Arrow"), ArrowColor},
                                              {QStringLiteral("Shadow"), ShadowColor}};
    for (const QString &part : colors.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            continue;
        }
        const auto role = roles.find(part.left(eq));
        const QColor c = QColor::fromString(part.mid(eq + 1));
        if (role != roles.end() && c.isValid()) {
            m_colors.insert(role.value(), c);
        }
    }
    update();
}

QColor CDockOverlayCross::color(ColorRole role) const
{
    return m_colors.value(role);
}

void CDockOverlayCross::setTargets(const QRect &areaRect, DockWidgetAreas allowed,
                                   const QRect &containerRect)
{
    m_areaTargets.clear();
    m_edgeTargets.clear();
    const QSize size(TargetSize, TargetSize);
    if (!areaRect.isEmpty()) {
        for (DockWidgetArea side : Sides) {
            if (allowed.testFlag(side)) {
                QRect r(QPoint(), size);
                r.moveCenter(areaRect.center() + offsetFor(side));
                m_areaTargets.insert(side, r);
            }
        }
    }
    if (!containerRect.isEmpty()) {
        const QPoint c = containerRect.center();
        const int half = TargetSize / 2 + Gap;
        const QPoint at[] = {{containerRect.left() + half, c.y()},
                             {containerRect.right() - half, c.y()},
                             {c.x(), containerRect.top() + half},
                             {c.x(), containerRect.bottom() - half}};
        for (int i = 0; i < 4; ++i) {
            QRect r(QPoint(), size);
            r.moveCenter(at[i]);
            m_edgeTargets.insert(Sides[i], r);
        }
    }
    update();
}

QRect CDockOverlayCross::areaTargetRect(DockWidgetArea side) const
{
    return m_areaTargets.value(side);
}

QRect CDockOverlayCross::edgeTargetRect(DockWidgetArea side) const
{
    return m_edgeTargets.value(side);
}

DockWidgetArea CDockOverlayCross::targetAt(const QPoint &pos, bool *containerEdge) const
{
    for (auto it = m_edgeTargets.cbegin(); it != m_edgeTargets.cend(); ++it) {
        if (it.value().contains(pos)) {
            *containerEdge = true;
            return DockWidgetArea(it.key());
        }
    }
    for (auto it = m_areaTargets.cbegin(); it != m_areaTargets.cend(); ++it) {
        if (it.value().contains(pos)) {
            *containerEdge = false;
            return DockWidgetArea(it.key());
        }
    }
    *containerEdge = false;
    return NoDockWidgetArea;
}

void CDockOverlayCross::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_highlight.isEmpty()) {
        p.fillRect(m_highlight, color(OverlayColor));
        p.setPen(QPen(color(FrameColor), 2));
        p.drawRect(m_highlight.adjusted(1, 1, -1, -1));
    }
    for (auto it = m_areaTargets.cbegin(); it != m_areaTargets.cend(); ++it) {
        paintTarget(p, it.value(), DockWidgetArea(it.key()));
    }
    for (auto it = m_edgeTargets.cbegin(); it != m_edgeTargets.cend(); ++it) {
        paintTarget(p, it.value(), DockWidgetArea(it.key()));
    }
}

void CDockOverlayCross::paintTarget(QPainter &p, const QRect &r, DockWidgetArea side)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color(ShadowColor));
    p.drawRoundedRect(r.translated(1, 1), 3, 3);
    p.setBrush(color(BackgroundColor));
    p.setPen(QPen(color(FrameColor), 1));
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
    // The inner box shows where the dock would go: the side it takes, or all of it.
    const QRect inner = r.adjusted(5, 5, -5, -5);
    QRect part = inner;
    switch (side) {
    case LeftDockWidgetArea:
        part.setWidth(inner.width() / 2);
        break;
    case RightDockWidgetArea:
        part.setLeft(inner.center().x());
        break;
    case TopDockWidgetArea:
        part.setHeight(inner.height() / 2);
        break;
    case BottomDockWidgetArea:
        part.setTop(inner.center().y());
        break;
    default:
        break;
    }
    p.setPen(QPen(color(FrameColor), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    p.fillRect(part, color(FrameColor));
    if (side != CenterDockWidgetArea) {
        p.setPen(QPen(color(ArrowColor), 2));
        const QPoint c = part.center();
        p.drawPoint(c);
    }
}

} // namespace ads

#include "moc_CDockOverlayCross.cpp"
