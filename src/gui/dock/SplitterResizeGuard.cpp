#include "gui/dock/SplitterResizeGuard.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QSplitter>
#include <QSplitterHandle>

namespace Tavrin {

namespace {

const char *const BaseOpaqueProperty = "_tavrin_baseOpaqueResize";

bool hasNativeViews(const QSplitter *splitter)
{
    if (!splitter->isVisible()) {
        return false;
    }
    const QWidget *top = splitter->window();
    const auto children = splitter->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        if (w->inherits("QWindowContainer") && w->isVisible() && w->window() == top) {
            return true;
        }
    }
    return false;
}

} // namespace

SplitterResizeGuard::SplitterResizeGuard(QObject *parent) : QObject(parent) {}

SplitterResizeGuard::~SplitterResizeGuard()
{
    delete m_band;
}

bool SplitterResizeGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *handle = qobject_cast<QSplitterHandle *>(watched);
        auto *me = static_cast<QMouseEvent *>(event);
        QSplitter *splitter = handle ? handle->splitter() : nullptr;
        if (!splitter || me->button() != Qt::LeftButton) {
            break;
        }
        endDrag();
        if (!splitter->property(BaseOpaqueProperty).isValid()) {
            splitter->setProperty(BaseOpaqueProperty, splitter->opaqueResize());
        }
        if (hasNativeViews(splitter)) {
            splitter->setOpaqueResize(false);
            m_tracked = splitter;
        } else {
            splitter->setOpaqueResize(splitter->property(BaseOpaqueProperty).toBool());
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show: {
        auto *band = qobject_cast<QRubberBand *>(watched);
        if (band && m_tracked && band->parent() == m_tracked && band != m_band) {
            followIndicator(band);
        }
        break;
    }
    case QEvent::Hide: {
        auto *band = qobject_cast<QRubberBand *>(watched);
        if (band && m_tracked && band->parent() == m_tracked && band != m_band) {
            endDrag();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::ApplicationDeactivate:
        if (m_tracked) {
            endDrag();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SplitterResizeGuard::endDrag()
{
    m_tracked = nullptr;
    if (m_band) {
        m_band->hide();
    }
}

void SplitterResizeGuard::followIndicator(QRubberBand *indicator)
{
    if (!m_band) {
        m_band = new QRubberBand(QRubberBand::Line);
    }
    connect(indicator, &QObject::destroyed, m_band.data(), &QWidget::hide, Qt::UniqueConnection);
    m_band->setGeometry(QRect(indicator->mapToGlobal(QPoint(0, 0)), indicator->size()));
    if (m_band->isHidden()) {
        m_band->show();
    }
    m_band->raise();
}

} // namespace Tavrin

#include "moc_SplitterResizeGuard.cpp"
