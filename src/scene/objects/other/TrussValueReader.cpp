#include "scene/objects/other/TrussValueReader.h"

#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "core/DocumentObject.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

// Present, finite and above the unset threshold.
std::optional<double> validNumber(const TrussValueReader &reader, const QString &key)
{
    const std::optional<double> value = reader.number(key);
    if (value && std::isfinite(*value) && *value > 1e-9) {
        return value;
    }
    return std::nullopt;
}

glm::dvec3 positiveTriple(const std::vector<double> &list)
{
    glm::dvec3 result(0.0);
    for (int k = 0; k < 3 && k < int(list.size()); ++k) {
        if (std::isfinite(list[k]) && list[k] > 0.0) {
            result[k] = list[k];
        }
    }
    return result;
}

} // namespace

TrussValueReader trussJunctionReaderFor(const DocumentObject *object)
{
    TrussValueReader reader;
    reader.number = [object](const QString &key) -> std::optional<double> {
        const Attribute *attribute = object->attributeByName(key);
        if (const auto *f = dynamic_cast<const AttributeFloat *>(attribute)) {
            return f->value();
        }
        if (const auto *i = dynamic_cast<const AttributeInt *>(attribute)) {
            return double(i->value());
        }
        return std::nullopt;
    };
    reader.text = [object](const QString &key) {
        const auto *s = dynamic_cast<const AttributeString *>(object->attributeByName(key));
        return s ? s->value() : QString();
    };
    reader.numbers = [object](const QString &key) {
        const auto *list = dynamic_cast<const AttributeFloatList *>(object->attributeByName(key));
        return list ? list->value() : std::vector<double>();
    };
    return reader;
}

TrussValueReader trussJunctionReaderFor(const QJsonObject &values)
{
    TrussValueReader reader;
    reader.number = [values](const QString &key) -> std::optional<double> {
        const QJsonValue value = values.value(key);
        if (value.isDouble()) {
            return value.toDouble();
        }
        return std::nullopt;
    };
    reader.text = [values](const QString &key) { return values.value(key).toString(); };
    reader.numbers = [values](const QString &key) {
        std::vector<double> result;
        for (const QJsonValue &element : values.value(key).toArray()) {
            if (element.isDouble()) {
                result.push_back(element.toDouble());
            }
        }
        return result;
    };
    return reader;
}

RigMesh::AccessorySpec trussAccessorySpecFrom(const TrussValueReader &reader)
{
    RigMesh::AccessorySpec accessory;
    accessory.kind =
        int(RigMesh::accessoryKindFromName(reader.text(QStringLiteral("accessoryKind"))));
    accessory.shape = RigMesh::shapeFromName(reader.text(QStringLiteral("crossSectionShape")));
    accessory.width = validNumber(reader, QStringLiteral("width")).value_or(3000.0);
    accessory.height = validNumber(reader, QStringLiteral("height")).value_or(3000.0);
    accessory.chordDiameter = validNumber(reader, QStringLiteral("chordDiameter")).value_or(500.0);
    accessory.bodyLength = validNumber(reader, QStringLiteral("bodyLength")).value_or(0.0);
    accessory.plateSize = positiveTriple(reader.numbers(QStringLiteral("plateSize")));
    accessory.overallDimensions =
        positiveTriple(reader.numbers(QStringLiteral("overallDimensions")));
    const std::optional<double> ways = reader.number(QStringLiteral("ways"));
    // std::round takes halves away from zero, which is what a way count of 2.5 should give.
    accessory.ways =
        ways && std::isfinite(*ways) && *ways >= 0.0 ? int(std::round(std::min(*ways, 1e9))) : -1;
    return accessory;
}

} // namespace Tavrin
