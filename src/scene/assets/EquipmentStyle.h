#pragma once

#include "scene/data/SchemaPreset.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace Tavrin {

class Asset;
class Document;
class DocumentObject;

// A saved, named set of schema values for one equipment type from which pieces are placed.
// Converts between its three forms: a library preset, a style asset in a document and the
// values of a placed piece. A plain value; toAsset writes into the caller's transaction.
class EquipmentStyle
{
public:
    QString id;
    QString name;
    QString type;
    QMap<QString, QVariant> values;
    QList<SchemaPresetSegment> segments;

    static EquipmentStyle fromHost(const DocumentObject *instance, const QString &id,
                                   const QString &name);
    // None unless the asset is a style asset.
    static std::optional<EquipmentStyle> fromAsset(const Asset *asset);
    static EquipmentStyle fromPreset(const SchemaPreset &preset);
    SchemaPreset toPreset() const;
    // A new style asset of the type's seed schema with the values; null for a type the seed
    // catalogue does not hold. Keys the schema lacks are dropped.
    Asset *toAsset(Document *document) const;
};

} // namespace Tavrin
