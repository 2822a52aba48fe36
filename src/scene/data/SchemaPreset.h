#pragma once

#include "core/AttributeDefinition.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Tavrin {

class AttributeContainer;

// One piece of a preset set: another preset, by library row id, and how many of it.
struct SchemaPresetSegment
{
    QString row;
    qint32 count = 0; // 1 or more when valid; 0 marks an unusable entry

    friend bool operator==(const SchemaPresetSegment &, const SchemaPresetSegment &) = default;
};

// A named set of schema values for one equipment seed type (a truss product's dimensions, an
// LED screen's tile and size), kept as compact JSON in library rows and style assets and
// written into newly placed equipment attribute by attribute. A plain value; the caller owns
// any transaction the writes land in.
class SchemaPreset
{
public:
    QString id;   // the preset's own library row id; may be empty
    QString type; // equipment seed type name
    QString name;
    QJsonObject values; // schema leaf key -> value
    QList<SchemaPresetSegment> segments;

    double number(const QString &key, double fallback) const;
    QString text(const QString &key) const;

    // Writes each value, in key order, into the container's attribute of the same name through
    // that attribute's setter, when the attribute's kind takes the value's JSON kind. A pipe's
    // trim height is never taken from a preset.
    void applyTo(AttributeContainer *container) const;

    // Keys of `values` that name no leaf of the type's seed schema, in key order.
    QStringList unknownKeys() const;

    // Compact JSON of kind "schema-preset", keys sorted.
    QString toGeometryJson() const;

    // Reads kind "schema-preset", or the older read-only kind "truss-profile" (which becomes a
    // "Straight Truss" preset). Empty for anything else, or a "schema-preset" without a type.
    static std::optional<SchemaPreset> fromGeometryJson(const QString &json);

    static QJsonArray segmentsToJson(const QList<SchemaPresetSegment> &segments);
    static QList<SchemaPresetSegment> segmentsFromJson(const QJsonValue &value);

    // The seed schema leaf a preset key of that type refers to.
    static std::optional<AttributeDefinition> leaf(const QString &typeName, const QString &key);

    friend bool operator==(const SchemaPreset &, const SchemaPreset &) = default;
};

} // namespace Tavrin
