#include "scene/objects/AssetOwnership.h"

#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/other/SceneGroup.h"

#include <QSet>

namespace Tavrin {

namespace {

constexpr int kMaxOwnerWalk = 64;
constexpr int kMaxMarkDepth = 64;

void markBelow(SceneObject *object, int depth, Asset *asset, QSet<const SceneObject *> &seen)
{
    const auto *group = qobject_cast<SceneGroup *>(object);
    if (depth > kMaxMarkDepth || !group) {
        return;
    }
    const std::vector<DocumentObject *> members = group->children().targets();
    for (DocumentObject *member : members) {
        auto *scene = qobject_cast<SceneObject *>(member);
        if (!scene || seen.contains(scene)) {
            continue;
        }
        seen.insert(scene);
        scene->parentAsset().setLink(asset);
        markBelow(scene, depth + 1, asset, seen);
    }
}

} // namespace

UniqueId owningAssetId(const Document *document, const SceneObject *object)
{
    if (!document || !object) {
        return UniqueId::null();
    }
    const SceneObject *current = object;
    for (int step = 0; step < kMaxOwnerWalk && current; ++step) {
        const UniqueId assetId = current->parentAsset().targetId();
        if (!assetId.isNull() && qobject_cast<Asset *>(document->findObject(assetId))) {
            return assetId;
        }
        const UniqueId groupId = current->parentGroup().targetId();
        current = groupId.isNull()
                      ? nullptr
                      : qobject_cast<const SceneObject *>(document->findObject(groupId));
    }
    return UniqueId::null();
}

void markDescendantsAsAssetChildren(const QList<SceneObject *> &roots, Asset *asset)
{
    if (!asset) {
        return;
    }
    QSet<const SceneObject *> seen;
    for (SceneObject *root : roots) {
        seen.insert(root);
    }
    for (SceneObject *root : roots) {
        markBelow(root, 0, asset, seen);
    }
}

} // namespace Tavrin
