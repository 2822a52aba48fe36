#include "tools/drawing/DrawingTool.h"

#include "scene/data/SceneUnits.h"
#include "tools/drawing/InputMap.h"
#include "tools/ops/PointCompare.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace Tavrin {

namespace {

qint64 monotonicMs()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

int roundedPixel(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return int(std::round(std::clamp(value, double(INT_MIN), double(INT_MAX))));
}

} // namespace

double drawingAngleDegrees(const QPointF &delta)
{
    if (std::hypot(delta.x(), delta.y()) <= 1e-12) {
        return 0.0;
    }
    double degrees = std::atan2(delta.x(), -delta.y()) * 180.0 / std::numbers::pi;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    return degrees >= 360.0 ? 0.0 : degrees;
}

DrawingTool::DrawingTool(QObject *parent) : Tool(parent), m_clock(monotonicMs) {}

DrawingTool::~DrawingTool() = default;

void DrawingTool::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicMs);
}

qint64 DrawingTool::now() const
{
    return m_clock();
}

QPoint DrawingTool::viewPixel(const QPointF &position)
{
    return QPoint(roundedPixel(position.x()), roundedPixel(position.y()));
}

const InputMap &DrawingTool::drawingMap()
{
    static const InputMap map = [] {
        InputMap built;
        built.add(PlacePoint, DrawingTool::tr("Place point"),
                  {InputChord::mouseChord(Qt::LeftButton, InputChord::Click, {}, true),
                   InputChord::mouseChord(Qt::LeftButton, InputChord::Drag, {}, true)});
        built.add(Cancel, DrawingTool::tr("Cancel"),
                  {InputChord::mouseChord(Qt::RightButton, InputChord::Click, {}, true),
                   InputChord::keyChord(Qt::Key_Escape, {}, true)});
        return built;
    }();
    return map;
}

void DrawingTool::abandonGesture()
{
    m_state = Idle;
    m_dragging = false;
    onDrawingCancelled();
    emit previewChanged();
}

void DrawingTool::continueFrom(const QPointF &point)
{
    m_anchor = point;
    m_state = Placing;
    emit previewChanged();
}

void DrawingTool::cancel()
{
    clearTypedValue();
    if (m_state != Idle) {
        abandonGesture();
    }
}

void DrawingTool::finishDrawing()
{
    clearTypedValue();
    m_state = Idle;
    m_dragging = false;
    emit previewChanged();
}

QString DrawingTool::formatLength(double sceneUnits)
{
    return SceneUnits::instance()->format(sceneUnits);
}

QString DrawingTool::typedEchoText() const
{
    const QList<TypedField> fields = typedFields();
    if (fields.isEmpty()) {
        return QString();
    }
    const QStringList parts = typedText().split(u',', Qt::KeepEmptyParts);
    const qsizetype lineCount = std::min(std::max<qsizetype>(parts.size(), 1), fields.size());
    QStringList lines;
    for (qsizetype i = 0; i < lineCount; ++i) {
        const TypedField &field = fields.at(i);
        QString value = i < parts.size() ? parts.at(i).trimmed() : QString();
        if (value.isEmpty()) {
            value = QStringLiteral("_");
        }
        QString suffix = field.suffix;
        if (suffix.isEmpty() && field.isLength) {
            suffix = SceneUnits::unitSuffix(SceneUnits::instance()->unit());
        }
        QString line =
            (i == 0 ? QStringLiteral("→ ") : QStringLiteral("  ")) + field.label + u' ' + value;
        if (!suffix.isEmpty()) {
            line += u' ' + suffix;
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

void DrawingTool::deactivate()
{
    cancel();
    Tool::deactivate();
}

bool DrawingTool::mousePressEvent(QMouseEvent *event, const QPointF &docPoint, Document *document)
{
    if (!event) {
        return false;
    }
    const InputMap &map = drawingMap();
    if (map.matchesMouse(Cancel, event)) {
        clearTypedValue();
        if (m_state != Idle) {
            abandonGesture();
        }
        return true;
    }
    if (!map.matchesMouse(PlacePoint, event)) {
        return false;
    }
    switch (m_state) {
    case Placing: {
        // While typing, the click confirms the typed point, not the clicked position.
        const QPointF placed = typedEntryInUse() ? m_current : docPoint;
        clearTypedValue();
        onPointPlaced(placed, document);
        if (m_state != Idle) {
            continueFrom(placed);
        }
        return true;
    }
    case Idle:
        clearTypedValue();
        m_anchor = docPoint;
        m_current = docPoint;
        m_pressPosition = viewPixel(event->position());
        m_dragging = false;
        m_pressTime = now();
        m_state = Pressed;
        emit previewChanged();
        return true;
    default:
        return false;
    }
}

bool DrawingTool::mouseDoubleClickEvent(QMouseEvent *event, const QPointF &docPoint,
                                        Document *document)
{
    return mousePressEvent(event, docPoint, document);
}

bool DrawingTool::mouseMoveEvent(QMouseEvent *event, const QPointF &docPoint, Document *document)
{
    switch (m_state) {
    case Idle:
        if (!Ops::samePoint(m_current, docPoint)) {
            m_current = docPoint;
            emit previewChanged();
        }
        return false;
    case Pressed: {
        m_current = docPoint;
        if (event) {
            const QPoint at = viewPixel(event->position());
            const double moved = std::hypot(double(at.x()) - m_pressPosition.x(),
                                            double(at.y()) - m_pressPosition.y());
            if (moved > kDragThresholdPx) {
                onPointPlaced(m_anchor, document);
                m_dragging = m_state != Idle;
                if (m_state != Idle) {
                    m_state = Placing;
                    emit previewChanged();
                }
            }
        }
        emit previewChanged();
        return true;
    }
    default:
        if (typedEntryInUse()) {
            return true;
        }
        m_current = docPoint;
        emit previewChanged();
        return true;
    }
}

bool DrawingTool::mouseReleaseEvent(QMouseEvent *event, const QPointF &docPoint, Document *document)
{
    if (!event || !drawingMap().matchesMouse(PlacePoint, event)) {
        return false;
    }
    if (m_state == Pressed) {
        onPointPlaced(m_anchor, document);
        if (m_state != Idle) {
            m_state = Placing;
            emit previewChanged();
        }
        return true;
    }
    if (m_state != Placing || !m_dragging) {
        return false;
    }
    m_dragging = false;
    if (typedEntryInUse()) {
        return true;
    }
    m_current = docPoint;
    if (now() - m_pressTime < kMinDragMs) {
        // A quick flick counts as a click: the first point stays and the tool waits.
        return true;
    }
    onPointPlaced(docPoint, document);
    if (m_state != Idle) {
        m_anchor = docPoint;
        emit previewChanged();
    }
    return true;
}

bool DrawingTool::keyPressEvent(QKeyEvent *event, Document *document)
{
    if (!event) {
        return false;
    }
    if (drawingMap().matches(Cancel, event)) {
        if (m_state == Idle) {
            return false;
        }
        clearTypedValue();
        abandonGesture();
        return true;
    }
    if (m_state != Placing) {
        return false;
    }
    const bool wasOff = !typedEntryInUse();
    if (!handleTypedValueKey(event, document)) {
        return false;
    }
    if (wasOff && typedEntryInUse()) {
        m_typedBase = m_current;
    }
    if (typedEntryInUse()) {
        m_current = typedEnd(m_typedBase);
    }
    emit previewChanged();
    return true;
}

void DrawingTool::commitTypedValue(Document *document)
{
    if (m_state != Placing) {
        clearTypedValue();
        return;
    }
    const QPointF placed = typedEnd(m_typedBase);
    clearTypedValue();
    m_current = placed;
    m_dragging = false;
    onPointPlaced(placed, document);
    if (m_state != Idle) {
        continueFrom(placed);
    }
}

InputHints DrawingTool::inputHints(Qt::KeyboardModifiers) const
{
    const InputMap &map = drawingMap();
    InputHints hints;
    map.append(hints, PlacePoint, false, placeHintLabel());
    if (m_state == Placing && !hints.isEmpty()) {
        hints.last().chords = {hints.last().chords.first()};
    }
    if (m_state != Idle) {
        map.append(hints, Cancel, false);
    }
    if (m_state == Placing) {
        appendTypedEntryHints(hints);
    }
    return hints;
}

QLineF DrawingTool::previewLine() const
{
    if (m_state == Idle) {
        return QLineF();
    }
    return QLineF(m_anchor, m_current);
}

QString DrawingTool::previewText() const
{
    if (m_state == Placing && typedEntryInUse()) {
        return typedEchoText();
    }
    return creationReadoutText();
}

QPointF DrawingTool::previewTextPos() const
{
    return readoutPos(m_current);
}

bool DrawingTool::needsMouseTracking() const
{
    return m_state == Placing;
}

std::optional<QPointF> DrawingTool::drawingAnchor() const
{
    if (m_state == Placing) {
        return m_anchor;
    }
    return std::nullopt;
}

bool DrawingTool::drawsOnWorkPlane() const
{
    return true;
}

void DrawingTool::cancelGesture(Document *)
{
    cancel();
}

int DrawingTool::typedValueMaxFields() const
{
    return std::max<int>(1, int(typedFields().size()));
}

bool DrawingTool::typedValueAllowsChar(QChar c) const
{
    // With the digits these let a length in feet and inches be typed.
    return c == u' ' || c == u'"' || c == u'\'';
}

DrawingTool *DrawingTool::gestureHost()
{
    return this;
}

QList<DrawingTool::TypedField> DrawingTool::typedFields() const
{
    return {TypedField{QStringLiteral("L"), true, QString()},
            TypedField{QStringLiteral("∠"), false, QStringLiteral("°")}};
}

QPointF DrawingTool::typedEnd(const QPointF &base) const
{
    const QPointF delta = base - m_anchor;
    double length = std::hypot(delta.x(), delta.y());
    double angle = drawingAngleDegrees(delta);
    typedFieldValue(0, length, true);
    typedFieldValue(1, angle, false);
    const double radians = angle * std::numbers::pi / 180.0;
    return m_anchor + QPointF(length * std::sin(radians), -length * std::cos(radians));
}

QString DrawingTool::creationReadoutText() const
{
    if (m_state != Placing) {
        return QString();
    }
    const QLineF line = previewLine();
    if (Ops::samePoint(line.p1(), line.p2()) || line.length() < 1e-9) {
        return QString();
    }
    double angle = std::round(drawingAngleDegrees(line.p2() - line.p1()) * 10.0) / 10.0;
    if (angle >= 360.0 || angle == 0.0) {
        angle = 0.0; // also turns -0 into 0
    }
    return formatLength(line.length()) + QStringLiteral("  ∠ ") + QString::number(angle, 'f', 1) +
           QStringLiteral("°");
}

QString DrawingTool::placeHintLabel() const
{
    return m_state == Placing ? DrawingTool::tr("Next point") : DrawingTool::tr("Place point");
}

void DrawingTool::onDrawingCancelled() {}

} // namespace Tavrin

#include "moc_DrawingTool.cpp"
