#pragma once

#include "tools/drawing/InputAction.h"
#include "tools/drawing/InputHint.h"

#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>

#include <initializer_list>

namespace Tavrin {

// The table through which a tool or view declares its gestures. Matching and the hint lines
// read the same chords, so the hint bar shows exactly what the code accepts. Built once, then
// only read; every query scans from the front and the first action with an id wins (a later
// one with the same id is never seen). Only Shift, Control, Alt and Meta count as modifiers.
class InputMap
{
public:
    InputMap &add(int id, const QString &label, std::initializer_list<InputChord> chords);

    // A key chord (not a hold chord) with the event's key and fitting modifiers.
    bool matches(int id, const QKeyEvent *event) const;
    // A mouse chord with the event's button and fitting modifiers; the gesture is not read,
    // so a click chord also fits a press or a double click.
    bool matchesMouse(int id, const QMouseEvent *event) const;
    bool matchesWheel(int id, Qt::KeyboardModifiers modifiers) const;
    // Whether the modifiers of a hold chord, or of a mouse chord that has modifiers, are down.
    bool held(int id, Qt::KeyboardModifiers modifiers) const;
    // Appends the action's hint line (labelOverride when not empty); an action without
    // chords adds nothing.
    void append(InputHints &hints, int id, bool active = false,
                const QString &labelOverride = QString()) const;

    const InputAction *action(int id) const;
    const QList<InputAction> &actions() const { return m_actions; }

    // The chord's modifiers against held ones, by its allowExtraModifiers rule.
    static bool modifiersFit(const InputChord &chord, Qt::KeyboardModifiers held);

private:
    QList<InputAction> m_actions;
};

} // namespace Tavrin
