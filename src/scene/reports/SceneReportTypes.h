#pragma once

namespace Tavrin {

// Registers the persistent types of the report engine ("Schedule") with the document object
// factory and gives data-tag fields the engine's report texts. Called once at start-up, in the
// program's fixed registration order, after the scene libraries' registrations; tests call it
// themselves.
void registerSceneReportTypes();

} // namespace Tavrin
