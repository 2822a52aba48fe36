#pragma once

#include "tools/InputChord.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace Tavrin {

// One line of the status bar's hint bar: alternative chords that do the same thing and what they
// do. Lists compare element by element, which lets publishers skip unchanged lists.
struct InputHint
{
    QList<InputChord> chords;
    QString label;
    bool active = false;

    friend bool operator==(const InputHint &, const InputHint &) = default;
};

using InputHints = QList<InputHint>;

} // namespace Tavrin

Q_DECLARE_METATYPE(Tavrin::InputHint)
