#pragma once

#include <QString>

namespace Tavrin {

// The folder of the files shipped with the program: inside a macOS bundle its Resources
// folder, elsewhere the executable's own folder. Never fails; the folder need not exist.
// Needs the application object for the executable's path.
QString shippedDataDir();

} // namespace Tavrin
