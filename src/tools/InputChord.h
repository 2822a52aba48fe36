#pragma once

namespace Tavrin {

// One way of triggering an input action: a mouse button, a key or the wheel, with the modifier
// keys that go with it. A plain value; the hint bar draws it and input maps match events on it.
struct InputChord
{
    enum Kind { Mouse = 0, Key = 1, Wheel = 2 };
    enum Gesture { Press = 0, Click = 1, DoubleClick = 2, Drag = 3, Hold = 4, Scroll = 5 };

    int kind = 0;
    int button = 0;    // Qt mouse button of a mouse chord
    int key = 0;       // Qt key code of a key chord
    int modifiers = 0; // Qt keyboard modifier flags
    int gesture = 0;
    bool extraModifiersAllowed = false;

    friend bool operator==(const InputChord &, const InputChord &) = default;
};

} // namespace Tavrin
