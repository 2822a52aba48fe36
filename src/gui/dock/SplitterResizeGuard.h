#pragma once

#include <QObject>
#include <QPointer>

class QRubberBand;
class QSplitter;

namespace Tavrin {

// An application-wide event filter that keeps splitter drags visible next to native views
// (windows embedded in widgets, such as the 3D view), which would cover the splitter's own
// drag line: such a splitter resizes on release and its line is mirrored in a top-level band.
// It never consumes an event.
class SplitterResizeGuard : public QObject
{
    Q_OBJECT

public:
    explicit SplitterResizeGuard(QObject *parent = nullptr);
    ~SplitterResizeGuard() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // For tests: the splitter whose drag is followed, and the mirror band.
    QSplitter *trackedSplitter() const { return m_tracked; }
    QRubberBand *mirrorBand() const { return m_band; }

private:
    void endDrag();
    void followIndicator(QRubberBand *indicator);

    QPointer<QSplitter> m_tracked;
    QPointer<QRubberBand> m_band;
};

} // namespace Tavrin
