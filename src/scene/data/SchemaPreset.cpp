#include "scene/data/SchemaPreset.h"

#include "core/AttributeBool.h"
#include "core/AttributeContainer.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "scene/data/EquipmentSchemaSeed.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

const QString kPresetKind = QStringLiteral("schema-preset");
const QString kTrussProfileKind = QStringLiteral("truss-profile");
const QString kPipeType = QStringLiteral("Lighting Position (Pipe)");
const QString kTrimHeight = QStringLiteral("trimHeight");

bool isPipeTrimHeight(const QString &type, const QString &key)
{
    return type == kPipeType && key == kTrimHeight;
}

const AttributeDefinition *findLeaf(const std::vector<AttributeDefinition> &definitions,
                                    const QString &key)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.children.empty()) {
            if (definition.key == key) {
                return &definition;
            }
        } else if (const AttributeDefinition *found = findLeaf(definition.children, key)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<AttributeDefinition> seedSchemaOf(const QString &type)
{
    const SchemaCatalog &catalog = equipmentSeedCatalog();
    if (!catalog.entry(type)) {
        return {};
    }
    return catalog.resolvedSchema(type);
}

qint32 truncatedToInt(double value)
{
    // Out-of-range conversion is undefined, so values beyond the integer range saturate.
    const double truncated = std::trunc(value);
    if (truncated >= double(std::numeric_limits<qint32>::max())) {
        return std::numeric_limits<qint32>::max();
    }
    if (truncated <= double(std::numeric_limits<qint32>::min())) {
        return std::numeric_limits<qint32>::min();
    }
    return qint32(truncated);
}

QString compactJson(const QJsonValue &value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray())
                                                   : QJsonDocument(value.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

void writeValue(Attribute *attribute, const QJsonValue &value)
{
    if (auto *floating = dynamic_cast<AttributeFloat *>(attribute)) {
        if (value.isDouble()) {
            floating->setValue(value.toDouble());
        }
    } else if (auto *integer = dynamic_cast<AttributeInt *>(attribute)) {
        if (value.isDouble()) {
            integer->setValue(truncatedToInt(value.toDouble()));
        }
    } else if (auto *boolean = dynamic_cast<AttributeBool *>(attribute)) {
        if (value.isBool()) {
            boolean->setValue(value.toBool());
        }
    } else if (auto *string = dynamic_cast<AttributeString *>(attribute)) {
        if (value.isString()) {
            string->setValue(value.toString());
        } else if (value.isArray() || value.isObject()) {
            string->setValue(compactJson(value));
        }
    } else if (auto *list = dynamic_cast<AttributeFloatList *>(attribute)) {
        if (value.isArray()) {
            std::vector<double> numbers;
            for (const QJsonValue &element : value.toArray()) {
                if (element.isDouble()) {
                    numbers.push_back(element.toDouble());
                }
            }
            list->setValue(numbers);
        }
    }
}

SchemaPresetSegment segmentFrom(const QJsonValue &element)
{
    SchemaPresetSegment segment;
    if (!element.isObject()) {
        return segment;
    }
    const QJsonObject object = element.toObject();
    const QJsonValue row = object.value(QLatin1String("row"));
    if (row.isString()) {
        segment.row = row.toString();
    }
    const QJsonValue count = object.value(QLatin1String("count"));
    if (count.isUndefined()) {
        segment.count = 1;
    } else if (count.isDouble()) {
        const double number = count.toDouble();
        if (std::isfinite(number) && number >= 1.0 && number == std::floor(number)) {
            segment.count = number >= double(std::numeric_limits<qint32>::max())
                                ? std::numeric_limits<qint32>::max()
                                : qint32(number);
        }
    }
    return segment;
}

SchemaPreset fromTrussProfile(const QJsonObject &object)
{
    static const std::pair<const char *, const char *> kProfileKeys[] = {
        {"shape", "crossSectionShape"},
        {"width", "width"},
        {"height", "height"},
        {"chordDiameter", "chordDiameter"},
        {"length", "length"},
    };
    SchemaPreset preset;
    preset.type = QStringLiteral("Straight Truss");
    preset.name = object.value(QLatin1String("name")).toString();
    for (const auto &[source, target] : kProfileKeys) {
        const QJsonValue value = object.value(QLatin1String(source));
        if (!value.isUndefined() && !value.isNull()) {
            preset.values.insert(QLatin1String(target), value);
        }
    }
    return preset;
}

} // namespace

double SchemaPreset::number(const QString &key, double fallback) const
{
    const QJsonValue value = values.value(key);
    return value.isDouble() ? value.toDouble() : fallback;
}

QString SchemaPreset::text(const QString &key) const
{
    const QJsonValue value = values.value(key);
    return value.isString() ? value.toString() : QString();
}

void SchemaPreset::applyTo(AttributeContainer *container) const
{
    if (!container) {
        return;
    }
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (isPipeTrimHeight(type, it.key())) {
            continue;
        }
        if (Attribute *attribute = container->attributeByName(it.key())) {
            writeValue(attribute, it.value());
        }
    }
}

QStringList SchemaPreset::unknownKeys() const
{
    const std::vector<AttributeDefinition> schema = seedSchemaOf(type);
    QStringList unknown;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!findLeaf(schema, it.key())) {
            unknown.append(it.key());
        }
    }
    return unknown;
}

QString SchemaPreset::toGeometryJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("kind"), kPresetKind);
    if (!id.isEmpty()) {
        object.insert(QLatin1String("id"), id);
    }
    object.insert(QLatin1String("type"), type);
    object.insert(QLatin1String("name"), name);
    QJsonObject written = values;
    if (type == kPipeType) {
        written.remove(kTrimHeight);
    }
    object.insert(QLatin1String("values"), written);
    if (!segments.isEmpty()) {
        object.insert(QLatin1String("segments"), segmentsToJson(segments));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<SchemaPreset> SchemaPreset::fromGeometryJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QString kind = object.value(QLatin1String("kind")).toString();
    if (kind == kTrussProfileKind) {
        return fromTrussProfile(object);
    }
    if (kind != kPresetKind) {
        return std::nullopt;
    }
    SchemaPreset preset;
    preset.type = object.value(QLatin1String("type")).toString();
    if (preset.type.isEmpty()) {
        return std::nullopt;
    }
    preset.id = object.value(QLatin1String("id")).toString();
    preset.name = object.value(QLatin1String("name")).toString();
    preset.values = object.value(QLatin1String("values")).toObject();
    preset.segments = segmentsFromJson(object.value(QLatin1String("segments")));
    return preset;
}

QJsonArray SchemaPreset::segmentsToJson(const QList<SchemaPresetSegment> &segments)
{
    QJsonArray array;
    for (const SchemaPresetSegment &segment : segments) {
        QJsonObject object;
        object.insert(QLatin1String("row"), segment.row);
        object.insert(QLatin1String("count"), segment.count);
        array.append(object);
    }
    return array;
}

QList<SchemaPresetSegment> SchemaPreset::segmentsFromJson(const QJsonValue &value)
{
    QList<SchemaPresetSegment> segments;
    if (value.isUndefined() || value.isNull()) {
        return segments;
    }
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.isEmpty()) {
        // A malformed segment list stays visible as one unusable entry rather than passing for
        // a single-piece preset; every consumer rejects an entry without row or count.
        segments.append(SchemaPresetSegment{});
        return segments;
    }
    for (const QJsonValue &element : array) {
        segments.append(segmentFrom(element));
    }
    return segments;
}

std::optional<AttributeDefinition> SchemaPreset::leaf(const QString &typeName, const QString &key)
{
    if (isPipeTrimHeight(typeName, key)) {
        return std::nullopt;
    }
    const std::vector<AttributeDefinition> schema = seedSchemaOf(typeName);
    if (const AttributeDefinition *found = findLeaf(schema, key)) {
        return *found;
    }
    return std::nullopt;
}

} // namespace Tavrin
