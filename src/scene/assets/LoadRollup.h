#pragma once

#include <QString>

#include <optional>

namespace Tavrin {

class DocumentObject;
class EquipmentObject;
class LightingDevice;

// Weights hanging on a rig, in kilograms: a fixture with its accessories, a flown speaker
// array, and a member's own weight. Read-only.
namespace LoadRollup {

double fixtureTotalKg(const LightingDevice *device);
double speakerArrayTotalKg(const EquipmentObject *array);
// The field text of `key` when it reads completely as a number.
std::optional<double> attributeKg(const DocumentObject *object, const QString &key);
std::optional<double> memberSelfKg(const DocumentObject *object);

} // namespace LoadRollup

} // namespace Tavrin
