#pragma once

#include "tools/drawing/Tool.h"

#include <QPoint>

#include <functional>

namespace Tavrin {

// Abstract base of every tool that builds something from points placed on the plan. It owns
// the gesture: click, move, click or press, drag, release; the rubber band from the last
// placed point to the cursor with its length-and-angle readout; typed entry of the next
// point; cancelling; and the hint lines. A subclass only says what a placed point means: it
// records it and returns (the point becomes the new anchor), or creates its object through a
// document operation, emits objectInserted and calls finishDrawing. A subclass that cannot
// create its object simply does not finish, and the gesture goes on from the new point.
class DrawingTool : public Tool
{
    Q_OBJECT

public:
    enum GestureState { Idle = 0, Pressed = 1, Placing = 2 };
    enum DrawingAction { PlacePoint = 100, Cancel = 101 };

    // A drag that ends sooner than this after its press counts as a click.
    static constexpr qint64 kMinDragMs = 200;
    // The pointer must move more than this many view pixels for a press to become a drag.
    static constexpr int kDragThresholdPx = 6;

    struct TypedField
    {
        QString label;
        bool isLength = false;
        // Empty: the display unit's suffix for a length, nothing otherwise.
        QString suffix;
    };
    // Milliseconds on a monotonic clock; tests inject their own.
    using Clock = std::function<qint64()>;

    explicit DrawingTool(QObject *parent = nullptr);
    ~DrawingTool() override;

    int gestureState() const { return m_state; }
    bool isDragging() const { return m_dragging; }
    QPointF anchor() const { return m_anchor; }
    QPointF current() const { return m_current; }
    void setClock(Clock clock);

    // Abandons the gesture; the subclass hears of it through onDrawingCancelled.
    void cancel();
    // Ends the gesture after a successful creation (onDrawingCancelled is not called).
    void finishDrawing();
    static QString formatLength(double sceneUnits);
    QString typedEchoText() const;
    static const InputMap &drawingMap();

    void deactivate() override;
    bool mousePressEvent(QMouseEvent *event, const QPointF &docPoint, Document *document) override;
    bool mouseDoubleClickEvent(QMouseEvent *event, const QPointF &docPoint,
                               Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, const QPointF &docPoint, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, const QPointF &docPoint,
                           Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    InputHints inputHints(Qt::KeyboardModifiers held) const override;
    QLineF previewLine() const override;
    using Tool::previewPath;
    QString previewText() const override;
    QPointF previewTextPos() const override;
    bool needsMouseTracking() const override;
    std::optional<QPointF> drawingAnchor() const override;
    bool drawsOnWorkPlane() const override;
    void cancelGesture(Document *document) override;
    void commitTypedValue(Document *document) override;
    int typedValueMaxFields() const override;
    bool typedValueAllowsChar(QChar c) const override;

    // The tool whose gesture state the views read.
    virtual DrawingTool *gestureHost();
    virtual void onPointPlaced(const QPointF &point, Document *document) = 0;
    virtual QList<TypedField> typedFields() const;
    // The typed end point: polar from the anchor by default (length, then angle in degrees
    // clockwise from the document's -y towards +x); an untyped field keeps the cursor's value.
    virtual QPointF typedEnd(const QPointF &base) const;
    virtual QString creationReadoutText() const;
    virtual QString placeHintLabel() const;
    virtual void onDrawingCancelled();

protected:
    // Ends the gesture without creating anything: back to idle, onDrawingCancelled.
    void abandonGesture();
    // A placed point that did not finish the gesture becomes the new anchor.
    void continueFrom(const QPointF &point);
    qint64 now() const;

private:
    static QPoint viewPixel(const QPointF &position);

    int m_state = Idle;
    bool m_dragging = false;
    QPointF m_anchor;
    QPointF m_current;
    QPointF m_typedBase;
    QPoint m_pressPosition;
    qint64 m_pressTime = 0;
    Clock m_clock;
};

// The direction angle of a segment's delta in degrees, clockwise from the document's -y
// towards +x, normalised to [0, 360); 0 for a delta of length at most 1e-12.
double drawingAngleDegrees(const QPointF &delta);

} // namespace Tavrin
