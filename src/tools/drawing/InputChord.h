#pragma once

#include <Qt>

namespace Tavrin {

// One key, mouse or wheel gesture with its modifier keys. The device and gesture codes are
// fixed numbers because hint bars and stored layouts read them.
struct InputChord
{
    enum Device : int { Mouse = 0, Key = 1, Wheel = 2 };
    enum Gesture : int { Press = 0, Click = 1, DoubleClick = 2, Drag = 3, Hold = 4, Scroll = 5 };

    int device = 0;
    int button = 0;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    int gesture = 0;
    // False: exactly these modifiers; true: at least these.
    bool allowExtraModifiers = false;

    static InputChord keyChord(int key, Qt::KeyboardModifiers modifiers = {},
                               bool allowExtra = false)
    {
        return {Key, 0, key, modifiers, Press, allowExtra};
    }
    static InputChord mouseChord(Qt::MouseButton button, int gesture,
                                 Qt::KeyboardModifiers modifiers = {}, bool allowExtra = false)
    {
        return {Mouse, int(button), 0, modifiers, gesture, allowExtra};
    }
    static InputChord holdChord(Qt::KeyboardModifiers modifiers, bool allowExtra = false)
    {
        return {Key, 0, 0, modifiers, Hold, allowExtra};
    }
    static InputChord wheelChord(Qt::KeyboardModifiers modifiers = {}, bool allowExtra = false)
    {
        return {Wheel, 0, 0, modifiers, Scroll, allowExtra};
    }

    friend bool operator==(const InputChord &a, const InputChord &b)
    {
        return a.device == b.device && a.button == b.button && a.key == b.key &&
               a.modifiers == b.modifiers && a.gesture == b.gesture &&
               a.allowExtraModifiers == b.allowExtraModifiers;
    }
    friend bool operator!=(const InputChord &a, const InputChord &b) { return !(a == b); }
};

} // namespace Tavrin
