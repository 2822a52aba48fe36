#include "scene/objects/other/FixtureMounts.h"

#include "core/Document.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetOriginValues.h"
#include "scene/objects/Transform3D.h"
#include "scene/objects/other/AssetInstance.h"
#include "scene/objects/other/LightingAccessory.h"
#include "scene/objects/other/LightingDevice.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Tavrin {

namespace {

constexpr double kDegrees = 0.017453292519943295;

Asset *resolvedAsset(const AttributeLink &link, const Document *document)
{
    if (auto *asset = qobject_cast<Asset *>(link.target())) {
        return asset;
    }
    if (document && !link.targetId().isNull()) {
        return qobject_cast<Asset *>(document->findObject(link.targetId()));
    }
    return nullptr;
}

} // namespace

Asset *fixtureAssetOf(const LightingDevice *device)
{
    if (!device) {
        return nullptr;
    }
    Asset *first = nullptr;
    for (DocumentObject *child : device->children().targets()) {
        const auto *instance = qobject_cast<const AssetInstance *>(child);
        if (!instance) {
            continue;
        }
        Asset *asset = resolvedAsset(instance->symbolAsset(), device->document());
        if (!asset) {
            continue;
        }
        if (!asset->gdtfArchiveId().value().isEmpty()) {
            return asset;
        }
        if (!first) {
            first = asset;
        }
    }
    return first;
}

LightingAccessory *chainMountOf(const LightingDevice *device)
{
    if (!device) {
        return nullptr;
    }
    auto *mount = qobject_cast<LightingAccessory *>(device->attachParent().target());
    if (!mount || mount->accessoryOwner().targetId() != device->id() ||
        mount->accessorySlot().value() != QLatin1String("mount")) {
        return nullptr;
    }
    return mount;
}

bool isBracketMount(const LightingAccessory *mount)
{
    return mount &&
           mount->accessoryFamily().value().contains(QLatin1String("bracket"), Qt::CaseInsensitive);
}

glm::dmat4 fixtureContentCorrection(const LightingDevice *device)
{
    if (!device || device->authoredPose().value()) {
        return glm::dmat4(1.0);
    }
    const Asset *asset = fixtureAssetOf(device);
    return asset ? AssetOrigin::contentTransform(asset) : glm::dmat4(1.0);
}

glm::dvec3 fixtureMountLocal(const LightingDevice *device)
{
    const Asset *asset = fixtureAssetOf(device);
    if (!asset) {
        return glm::dvec3(0.0);
    }
    const glm::dvec3 mount = AssetOrigin::fixtureMountPoint(asset).pos;
    return glm::dvec3(AssetOrigin::inverseContentTransform(asset) * glm::dvec4(mount, 1.0));
}

glm::dmat4 fixtureMountFrameLocal(const LightingDevice *device)
{
    if (!device || device->authoredPose().value()) {
        return glm::dmat4(1.0);
    }
    const Asset *asset = fixtureAssetOf(device);
    if (!asset) {
        return glm::dmat4(1.0);
    }
    const AssetOrigin::HangPoint mount = AssetOrigin::fixtureMountPoint(asset);
    if (std::abs(mount.rot.x) <= 1e-9 && std::abs(mount.rot.y) <= 1e-9 &&
        std::abs(mount.rot.z) <= 1e-9) {
        return glm::dmat4(1.0);
    }
    const glm::dvec3 angles = mount.rot * kDegrees;
    // The inverse of the mount's own turn rotZ * rotY * rotX, applied about the mount point.
    const glm::dmat4 turn = rotationX(-angles.x) * rotationY(-angles.y) * rotationZ(-angles.z);
    const glm::dmat4 content = AssetOrigin::contentTransform(asset);
    return AssetOrigin::inverseContentTransform(asset) *
           glm::translate(glm::dmat4(1.0), mount.pos) * turn *
           glm::translate(glm::dmat4(1.0), -mount.pos) * content;
}

} // namespace Tavrin
