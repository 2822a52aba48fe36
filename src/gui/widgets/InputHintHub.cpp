#include "gui/widgets/InputHintHub.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace Tavrin {

namespace {

constexpr int k_modifierMask =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

int modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return 0;
    }
}

} // namespace

InputHintHub &InputHintHub::instance()
{
    static InputHintHub hub;
    return hub;
}

InputHintHub::InputHintHub()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

void InputHintHub::publish(QObject *source, const InputHints &hints)
{
    m_modifiers = int(QGuiApplication::queryKeyboardModifiers()) & k_modifierMask;
    const bool force = source != m_source.data() || hints != m_published;
    m_source = source;
    m_published = hints;
    refresh(force);
}

void InputHintHub::withdraw(QObject *source)
{
    if (!source || source != m_source.data()) {
        return;
    }
    m_source = nullptr;
    m_published.clear();
    m_shown.clear();
    emit hintsChanged(m_shown);
}

void InputHintHub::refresh(bool force)
{
    InputHints hints = m_published;
    for (InputHint &hint : hints) {
        int gathered = 0;
        bool any = false;
        for (const InputChord &chord : hint.chords) {
            const bool counts =
                chord.device == InputChord::Mouse || chord.device == InputChord::Wheel ||
                (chord.device == InputChord::Key && chord.gesture == InputChord::Hold);
            if (counts) {
                gathered |= int(chord.modifiers) & k_modifierMask;
            }
        }
        any = gathered != 0;
        if (any) {
            hint.active = (gathered & m_modifiers) == gathered;
        }
    }
    if (!force && hints == m_shown) {
        return;
    }
    m_shown = hints;
    emit hintsChanged(m_shown);
}

bool InputHintHub::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((press || event->type() == QEvent::KeyRelease) && !m_published.isEmpty()) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int flag = modifierOfKey(keyEvent->key());
        if (flag != 0) {
            int modifiers = int(keyEvent->modifiers()) & k_modifierMask;
            modifiers = press ? (modifiers | flag) : (modifiers & ~flag);
            if (modifiers != m_modifiers) {
                m_modifiers = modifiers;
                refresh(false);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Tavrin

#include "moc_InputHintHub.cpp"
