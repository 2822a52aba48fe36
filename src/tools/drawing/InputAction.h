#pragma once

#include "tools/drawing/InputChord.h"

#include <QList>
#include <QString>

namespace Tavrin {

// One declared gesture of a tool or view: an id chosen by its owner, the translated label and
// the chords that trigger it, in the order given.
struct InputAction
{
    int id = 0;
    QString label;
    QList<InputChord> chords;
};

} // namespace Tavrin
