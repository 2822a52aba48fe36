#pragma once

namespace Tavrin {

// Installs this library's fix-ups into the lower modules' hooks: after a load, the equipment
// asset reconcile (which may change values) and then the asset CSG rebuild. Called once at
// start-up in the fixed registration order; calling it again changes nothing.
void registerSceneAssetHooks();

} // namespace Tavrin
