#include "scene/assets/SceneAssetHooks.h"

#include "core/AfterLoadHooks.h"
#include "scene/assets/AssetCsg.h"
#include "scene/assets/EquipmentAssetReconcile.h"

namespace Tavrin {

void registerSceneAssetHooks()
{
    AfterLoadHooks::add(AfterLoadHooks::Stage::Reconcile, QStringLiteral("equipment-assets"),
                        [](Document *document) {
                            return EquipmentAsset::reconcileAfterLoad(document);
                        });
    AfterLoadHooks::add(AfterLoadHooks::Stage::Rebuild, QStringLiteral("asset-csg"),
                        [](Document *document) {
                            AssetCsg::reconcileAfterLoad(document, {});
                            return false;
                        });
}

} // namespace Tavrin
