#pragma once

// Registration shared by the document operation tests, so undo and redo can recreate objects.

#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/SceneObjectTypes.h"

namespace OpsTest {

inline void registerAll()
{
    Tavrin::registerSceneDataTypes();
    Tavrin::registerSceneObjectTypes();
    Tavrin::registerSceneObjectSystems();
    Tavrin::registerPrimitiveTypes();
}

} // namespace OpsTest
