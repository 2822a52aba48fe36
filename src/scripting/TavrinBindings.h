#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

namespace Tavrin::Scripting {

// The registration functions of the API families the module "tavrin" attaches on its first
// import, in the order the module calls them (bindObjects, in TavrinObjects.h, comes first).
// Each fails only by a binding error, which aborts the import.
void bindRigging(pybind11::module_ &module);
void bindTransformOps(pybind11::module_ &module);
void bindDimension(pybind11::module_ &module);
void bindSolidOps(pybind11::module_ &module);
void bindPaperwork(pybind11::module_ &module);
void bindTool(pybind11::module_ &module);
void bindLightingOps(pybind11::module_ &module);
void bindVideoAudioOps(pybind11::module_ &module);
void bindInspect(pybind11::module_ &module);
void bindCheck(pybind11::module_ &module);
void bindData(pybind11::module_ &module);
void bindPresets(pybind11::module_ &module);
void bindUi(pybind11::module_ &module);

} // namespace Tavrin::Scripting
