#include "tools/drawing/InputMap.h"

namespace Tavrin {

namespace {

constexpr Qt::KeyboardModifiers kCounted =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool hasCountedModifier(const InputChord &chord)
{
    return (chord.modifiers & kCounted) != Qt::NoModifier;
}

} // namespace

InputMap &InputMap::add(int id, const QString &label, std::initializer_list<InputChord> chords)
{
    m_actions.append(InputAction{id, label, QList<InputChord>(chords)});
    return *this;
}

const InputAction *InputMap::action(int id) const
{
    for (const InputAction &candidate : m_actions) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}

bool InputMap::modifiersFit(const InputChord &chord, Qt::KeyboardModifiers held)
{
    const Qt::KeyboardModifiers wanted = chord.modifiers & kCounted;
    const Qt::KeyboardModifiers down = held & kCounted;
    if (chord.allowExtraModifiers) {
        return (down & wanted) == wanted;
    }
    return down == wanted;
}

bool InputMap::matches(int id, const QKeyEvent *event) const
{
    const InputAction *found = action(id);
    if (!found || !event) {
        return false;
    }
    for (const InputChord &chord : found->chords) {
        if (chord.device == InputChord::Key && chord.gesture != InputChord::Hold &&
            chord.key == event->key() && modifiersFit(chord, event->modifiers())) {
            return true;
        }
    }
    return false;
}

bool InputMap::matchesMouse(int id, const QMouseEvent *event) const
{
    const InputAction *found = action(id);
    if (!found || !event) {
        return false;
    }
    for (const InputChord &chord : found->chords) {
        if (chord.device == InputChord::Mouse && chord.button == int(event->button()) &&
            modifiersFit(chord, event->modifiers())) {
            return true;
        }
    }
    return false;
}

bool InputMap::matchesWheel(int id, Qt::KeyboardModifiers modifiers) const
{
    const InputAction *found = action(id);
    if (!found) {
        return false;
    }
    for (const InputChord &chord : found->chords) {
        if (chord.device == InputChord::Wheel && modifiersFit(chord, modifiers)) {
            return true;
        }
    }
    return false;
}

bool InputMap::held(int id, Qt::KeyboardModifiers modifiers) const
{
    const InputAction *found = action(id);
    if (!found) {
        return false;
    }
    for (const InputChord &chord : found->chords) {
        const bool takesPart = chord.gesture == InputChord::Hold ||
                               (chord.device == InputChord::Mouse && hasCountedModifier(chord));
        if (takesPart && modifiersFit(chord, modifiers)) {
            return true;
        }
    }
    return false;
}

void InputMap::append(InputHints &hints, int id, bool active, const QString &labelOverride) const
{
    const InputAction *found = action(id);
    if (!found || found->chords.isEmpty()) {
        return;
    }
    hints.append(
        InputHint{found->chords, labelOverride.isEmpty() ? found->label : labelOverride, active});
}

} // namespace Tavrin
