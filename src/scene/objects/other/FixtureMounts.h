#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tavrin {

class Asset;
class LightingAccessory;
class LightingDevice;

// Where a fixture meets its mount, read from the fixture asset's mount hang point and content
// transform. A fixture's local frame is the frame its content transform maps into the asset's
// origin coordinates.

// Among the device's direct asset instance children, in child order, the asset of the first
// SymbolAsset whose GdtfArchiveId is set, else the first asset found; null when there is none.
Asset *fixtureAssetOf(const LightingDevice *device);

// The mount accessory the device hangs by: its AttachParent when that is an accessory owned by
// the device in the "mount" slot; else null.
LightingAccessory *chainMountOf(const LightingDevice *device);

// Whether the mount is a bracket (a yoke or side-arm bracket rather than a hook clamp), told
// by its accessory family; false for null.
bool isBracketMount(const LightingAccessory *mount);

// The fixture asset's content transform, or the identity for a device without a fixture asset
// or one shown in the fixture file's own pose.
glm::dmat4 fixtureContentCorrection(const LightingDevice *device);

// The mount point in the device's local coordinates; the origin without a fixture asset. The
// authored pose plays no part here.
glm::dvec3 fixtureMountLocal(const LightingDevice *device);

// The turn of the mount point carried into the device's frame, about the mount point. The
// identity without a fixture asset, with the authored pose, or for an unturned mount.
glm::dmat4 fixtureMountFrameLocal(const LightingDevice *device);

} // namespace Tavrin
