#pragma once

#include <QString>

namespace Tavrin::Scripting {

// One library search hit as the host's library search returns it.
struct LibraryHit
{
    QString id;
    QString source;
    QString name;
    QString type;
    QString folder;
    bool isFixture = false;
};

} // namespace Tavrin::Scripting
