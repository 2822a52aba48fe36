#include "scene/reports/ScheduleFields.h"

#include "core/DocumentObject.h"
#include "scene/data/DataTagFields.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/SceneObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <cmath>

namespace Tavrin {
namespace ScheduleEngine {

QString normalizeKey(const QString &key)
{
    static const struct
    {
        const char *word;
        const QString &key;
    } shortForms[] = {{"type", kKeyType},
                      {"layer", kKeyLayer},
                      {"name", kKeyName},
                      {"host", kKeyHost},
                      {"couplers", kKeyCouplers},
                      {"couplerCount", kKeyCouplerCount},
                      {"totalWeight", kKeyTotalWeight}};
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('@')) || trimmed.size() > 12) {
        return trimmed;
    }
    for (const auto &form : shortForms) {
        if (trimmed.compare(QLatin1String(form.word), Qt::CaseInsensitive) == 0) {
            return form.key;
        }
    }
    return trimmed;
}

QString fieldDisplay(const DocumentObject *object, Document *document, const QString &key,
                     QuantityKind *kind)
{
    return keyDisplay(object, document, normalizeKey(key), kind);
}

double fieldNumber(const DocumentObject *object, Document *document, const QString &key, bool *ok)
{
    return keyNumber(object, document, normalizeKey(key), ok);
}

// Keys about the object's place (type, layer, name, host, rig joints) are read on the object
// itself; every other key on its field host, where a composite keeps its equipment values.
QString keyDisplay(const DocumentObject *object, Document *document, const QString &normal,
                   QuantityKind *kind)
{
    if (kind) {
        *kind = QuantityKind::None;
    }
    if (normal == kKeyHost) {
        return ScheduleQuery::hostName(object, document);
    }
    if (normal == kKeyType || normal == kKeyLayer || normal == kKeyName || normal == kKeyCouplers ||
        normal == kKeyCouplerCount) {
        return ScheduleQuery::attributeDisplay(object, normal);
    }
    return DataTagFields::rawValue(object, normal, kind);
}

double keyNumber(const DocumentObject *object, Document *document, const QString &normal, bool *ok)
{
    bool found = false;
    double value = 0.0;
    if (normal == kKeyHost || normal == kKeyType || normal == kKeyLayer || normal == kKeyName ||
        normal == kKeyCouplers) {
        found = readNumber(keyDisplay(object, document, normal), value);
    } else {
        const DocumentObject *host = DataTagFields::fieldHost(object);
        value = ScheduleQuery::attributeNumber(host ? host : object, normal, &found);
    }
    if (ok) {
        *ok = found;
    }
    return found ? value : 0.0;
}

QString formatNumber(double value)
{
    if (std::isfinite(value) && std::abs(value) < 1e15 && value == std::trunc(value)) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 6);
}

QString linkedLabel(const DocumentObject *object)
{
    if (!object) {
        return QString();
    }
    if (const auto *type = qobject_cast<const ObjectType *>(object)) {
        return type->displayPath();
    }
    return object->label().value();
}

QString designLayerName(const DocumentObject *object)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    const auto *layer =
        scene ? qobject_cast<const DesignLayer *>(scene->designLayer().target()) : nullptr;
    return layer ? layer->name().value() : QString();
}

QString departmentName(const DocumentObject *object)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    const auto *department =
        scene ? qobject_cast<const Department *>(scene->department().target()) : nullptr;
    return department ? department->name().value() : QString();
}

bool readNumber(const QString &text, double &value)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) {
        value = number;
    }
    return ok;
}

} // namespace ScheduleEngine
} // namespace Tavrin
