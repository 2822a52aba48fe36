#pragma once

#include <QString>

namespace Tavrin::Scripting {

// The row a library pick returns: the fields of a search hit and the row's stored geometry
// JSON, from which the Python side builds a preset.
struct LibraryPick
{
    QString id;
    QString source;
    QString name;
    QString type;
    QString folder;
    bool isFixture = false;
    QString geometryJson;
};

} // namespace Tavrin::Scripting
