#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include "scripting/ApiVersion.h"

namespace Tavrin::Scripting {

// Builds the module "tavrin" on its first import in an interpreter: doc string and version,
// the API families in their fixed order, the module's own functions, then its Python layer
// (help, table and the "did you mean" fallback). The module is built into the program; every
// interpreter the program starts can import it.
void buildTavrinModule(pybind11::module_ &module);

} // namespace Tavrin::Scripting
