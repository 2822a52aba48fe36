#include "gui/widgets/InputHintBar.h"

#include "gui/theme/ThemeManager.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tavrin {

namespace {

constexpr int k_rowHeight = 14;

// Everything one layout pass needs: where it draws (if anywhere) and how.
struct Pass
{
    QPainter *painter;
    const QFontMetrics &metrics;
    QColor fg;
    QColor bg;
    int y;
    int x = 4;

    void text(const QString &text, const QColor &color)
    {
        const int w = metrics.horizontalAdvance(text);
        if (painter) {
            painter->setPen(color);
            painter->drawText(QRect(x, y - 4, w + 1, 22), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        x += w;
    }

    void keyCap(const QString &text, bool filled)
    {
        const int w = metrics.horizontalAdvance(text);
        if (painter) {
            painter->setPen(QPen(fg, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(filled ? QBrush(fg) : QBrush(Qt::NoBrush));
            painter->drawRoundedRect(QRectF(x + 0.5, y + 0.5, w + 7, 13), 3, 3);
            painter->setPen(filled ? bg : fg);
            painter->drawText(QRect(x, y, w + 8, k_rowHeight), Qt::AlignCenter, text);
        }
        x += w + 8;
    }

    void mouseGlyph(int button, int gesture, bool active)
    {
        const bool middle = button == Qt::MiddleButton || gesture == InputChord::Scroll;
        if (painter) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            QPainterPath body;
            body.addRoundedRect(QRectF(x + 0.5, y + 0.5, 9, 13), 4.5, 4.5);
            if (active) {
                painter->fillPath(body, fg);
            }
            const QColor mark = active ? bg : fg;
            QRectF markRect;
            if (middle) {
                markRect = QRectF(x + 3.5, y + 2, 3, 3.3);
            } else if (button == Qt::RightButton) {
                markRect = QRectF(x + 5, y + 0.5, 4.5, 5.8);
            } else if (button == Qt::LeftButton) {
                markRect = QRectF(x + 0.5, y + 0.5, 4.5, 5.8);
            }
            if (!markRect.isNull()) {
                painter->save();
                painter->setClipPath(body);
                painter->fillRect(markRect, mark);
                painter->restore();
            }
            painter->setPen(QPen(mark, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(body);
            painter->drawLine(QPointF(x + 0.5, y + 6.3), QPointF(x + 9.5, y + 6.3));
            if (!middle) {
                painter->drawLine(QPointF(x + 5, y + 0.5), QPointF(x + 5, y + 6.3));
            }
            painter->restore();
        }
        x += 10;
        QString suffix;
        switch (gesture) {
        case InputChord::DoubleClick:
            suffix = QStringLiteral("×2");
            break;
        case InputChord::Drag:
            suffix = QStringLiteral("↔");
            break;
        case InputChord::Scroll:
            suffix = QStringLiteral("↕");
            break;
        default:
            return;
        }
        const int w = metrics.horizontalAdvance(suffix);
        if (painter) {
            painter->setPen(fg);
            painter->drawText(QRect(x + 1, y, w, k_rowHeight), Qt::AlignCenter, suffix);
        }
        x += w + 1;
    }

    void chord(const InputChord &chord, bool active)
    {
        // One cap per modifier in a fixed order, whatever order the flags were given in.
        static const std::pair<int, const char16_t *> k_caps[] = {{Qt::MetaModifier, u"⌃"},
                                                                  {Qt::AltModifier, u"⌥"},
                                                                  {Qt::ShiftModifier, u"⇧"},
                                                                  {Qt::ControlModifier, u"⌘"}};
        for (const auto &[flag, cap] : k_caps) {
            if (chord.modifiers & flag) {
                keyCap(QString::fromUtf16(cap), active);
                x += 2;
            }
        }
        switch (chord.device) {
        case InputChord::Key:
            if (chord.gesture == InputChord::Hold) {
                x -= 2;
            } else {
                keyCap(InputHintBar::keyName(chord.key), active);
            }
            break;
        case InputChord::Mouse:
            mouseGlyph(chord.button, chord.gesture, active);
            break;
        case InputChord::Wheel:
            mouseGlyph(Qt::MiddleButton, InputChord::Scroll, active);
            break;
        default:
            break;
        }
    }
};

} // namespace

InputHintBar::InputHintBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tavrin-input-hint-bar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QString InputHintBar::keyName(int key)
{
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral("Space");
    case Qt::Key_Escape:
        return QStringLiteral("Esc");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    case Qt::Key_Backspace:
        return QStringLiteral("⌫");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("Enter");
    case Qt::Key_Delete:
        return QStringLiteral("⌦");
    case Qt::Key_Left:
        return QStringLiteral("←");
    case Qt::Key_Up:
        return QStringLiteral("↑");
    case Qt::Key_Right:
        return QStringLiteral("→");
    case Qt::Key_Down:
        return QStringLiteral("↓");
    default:
        return QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

int InputHintBar::layout(QPainter *painter) const
{
    const UiTheme::Palette &palette = ThemeManager::instance().palette();
    const QFontMetrics metrics = fontMetrics();
    Pass pass{painter, metrics, palette.textPrimary, palette.alternateBase,
              (height() - k_rowHeight) / 2};
    if (!m_caption.isEmpty()) {
        pass.text(m_caption, pass.fg);
    }
    if (m_hints.isEmpty()) {
        return pass.x + 4;
    }
    if (!m_caption.isEmpty()) {
        pass.x += 18;
    }
    QColor separator = pass.fg;
    separator.setAlphaF(0.7f);
    for (qsizetype i = 0; i < m_hints.size(); ++i) {
        const InputHint &hint = m_hints.at(i);
        for (qsizetype j = 0; j < hint.chords.size(); ++j) {
            if (j > 0) {
                pass.x += 2;
                pass.text(QStringLiteral("/"), separator);
                pass.x += 2;
            }
            pass.chord(hint.chords.at(j), hint.active);
        }
        pass.x += 4;
        pass.text(hint.label, pass.fg);
        if (i + 1 < m_hints.size()) {
            pass.x += 14;
        }
    }
    return pass.x + 4;
}

QSize InputHintBar::sizeHint() const
{
    return QSize(layout(nullptr), std::max(fontMetrics().height(), 16) + 4);
}

QSize InputHintBar::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void InputHintBar::setHints(const InputHints &hints)
{
    if (hints == m_hints) {
        return;
    }
    m_hints = hints;
    updateGeometry();
    update();
}

void InputHintBar::setCaption(const QString &caption)
{
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    updateGeometry();
    update();
}

void InputHintBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    layout(&painter);
}

bool InputHintBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace Tavrin

#include "moc_InputHintBar.cpp"
