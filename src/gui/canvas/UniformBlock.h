#pragma once

#include "gui/canvas/CanvasPipelines.h"

namespace Tavrin {

// The uniform block every canvas shader reads, laid out as the shaders declare it.
struct UniformBlock
{
    float mvp[16];
    float color[4];
    float viewportPx[2];
    float halfWidthPx;
    float zoom;
};
static_assert(sizeof(UniformBlock) == CanvasPipelines::k_uniformBlockSize);

} // namespace Tavrin
