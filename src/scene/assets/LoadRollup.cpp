#include "scene/assets/LoadRollup.h"

#include "core/AttributeFloat.h"
#include "core/AttributeLinkList.h"
#include "scene/data/DataTagFields.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/FixtureAccessories.h"
#include "scene/objects/other/FixtureSymbol.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/SpeakerMesh.h"

namespace Tavrin {
namespace LoadRollup {

namespace {

// A weight only ever adds load: missing, zero, negative or tiny values count as nothing.
double positiveKg(const DocumentObject *object, const char *key)
{
    if (!object) {
        return 0.0;
    }
    const auto *attribute =
        dynamic_cast<const AttributeFloat *>(object->attributeByName(QLatin1String(key)));
    if (!attribute || !(attribute->value() > 1e-9)) {
        return 0.0;
    }
    return attribute->value();
}

} // namespace

double fixtureTotalKg(const LightingDevice *device)
{
    if (!device) {
        return 0.0;
    }
    double total = 0.0;
    for (DocumentObject *child : device->children().targets()) {
        if (qobject_cast<const FixtureSymbol *>(child)) {
            total = positiveKg(child, "weight");
            break;
        }
    }
    for (const DocumentObject *accessory : accessoriesOf(device)) {
        total += positiveKg(accessory, "weight");
    }
    return total;
}

double speakerArrayTotalKg(const EquipmentObject *array)
{
    if (!array) {
        return 0.0;
    }
    const SpeakerMesh::ArrayParams params = SpeakerMesh::arrayFromPlan(array);
    const double cabinet = positiveKg(array, "cabinetWeight");
    const double flybar = params.hasFlybar ? positiveKg(array, "flybarWeight") : 0.0;
    return flybar + cabinet * params.cabinetCount;
}

std::optional<double> attributeKg(const DocumentObject *object, const QString &key)
{
    if (!object) {
        return std::nullopt;
    }
    const QString text = DataTagFields::rawValue(object, key).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> memberSelfKg(const DocumentObject *object)
{
    if (const std::optional<double> self = attributeKg(object, QStringLiteral("selfWeight"))) {
        return self;
    }
    return attributeKg(object, QStringLiteral("weight"));
}

} // namespace LoadRollup
} // namespace Tavrin
