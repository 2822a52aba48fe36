#pragma once

#include "tools/drawing/InputChord.h"

#include <QList>
#include <QString>

namespace Tavrin {

// One line of the status bar's hint bar: the alternative chords shown side by side, the
// translated label after them, and whether the line is drawn lit. The hint hub publishes a
// list only when it differs by this equality from the last one.
struct InputHint
{
    QList<InputChord> chords;
    QString label;
    bool active = false;

    friend bool operator==(const InputHint &a, const InputHint &b)
    {
        return a.chords == b.chords && a.label == b.label && a.active == b.active;
    }
    friend bool operator!=(const InputHint &a, const InputHint &b) { return !(a == b); }
};

using InputHints = QList<InputHint>;

} // namespace Tavrin
