#include "scripting/TavrinBindings.h"

// The families whose API is not written yet add nothing to the module; each function moves to
// its family's own source file when that family arrives.

namespace Tavrin::Scripting {

void bindRigging(pybind11::module_ &) {}
void bindTransformOps(pybind11::module_ &) {}
void bindDimension(pybind11::module_ &) {}
void bindSolidOps(pybind11::module_ &) {}
void bindPaperwork(pybind11::module_ &) {}
void bindTool(pybind11::module_ &) {}
void bindLightingOps(pybind11::module_ &) {}
void bindVideoAudioOps(pybind11::module_ &) {}
void bindInspect(pybind11::module_ &) {}
void bindCheck(pybind11::module_ &) {}
void bindData(pybind11::module_ &) {}
void bindPresets(pybind11::module_ &) {}
void bindUi(pybind11::module_ &) {}

} // namespace Tavrin::Scripting
