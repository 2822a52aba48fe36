#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Tavrin {

// One row of the built-in object type catalogue: how an equipment type name is grouped and
// coloured in the library, the organisation panels and the stacking of sibling types.
struct ObjectTypeMeta
{
    QString name;
    QString category;
    quint32 colourArgb = 0;
};

// The built-in catalogue, in its own row order. Built once, on first use, thread-safely, and
// never changed afterwards, so every function here may be called from any thread. Names are
// compared exactly and case-sensitively, never trimmed.
const std::vector<ObjectTypeMeta> &objectTypeCatalog();

// The eleven display categories, in display order.
QStringList objectTypeCategories();

// The opaque ARGB colour of a catalogue type name; 0 when the catalogue has no such name.
quint32 objectTypeColourArgb(const QString &name);

// -1 for staging types, 1 for the types drawn above the others, 0 for all other names
// (names outside the catalogue included).
int objectTypeDefaultStackOrder(const QString &name);

// The name shown to users for a stored type name (a few stored names read badly).
QString objectTypeShownSource(const QString &name);

} // namespace Tavrin
