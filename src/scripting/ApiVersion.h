#pragma once

namespace Tavrin::Scripting {

// The version of the Python module "tavrin"; plugin manifests are compared against it.
inline constexpr char API_VERSION[] = "0.2.0";

} // namespace Tavrin::Scripting
