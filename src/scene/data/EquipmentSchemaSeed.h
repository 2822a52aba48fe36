#pragma once

#include "scene/data/SchemaCatalog.h"

#include <QStringList>

namespace Tavrin {

// A fresh catalogue of the 42 built-in equipment types, in their fixed order, after the
// category and device passes. Only the schema editor needs its own copy; everyone else reads
// equipmentSeedCatalog().
SchemaCatalog buildEquipmentSeedCatalog();

// The process-wide seed, built on first use (safe from any thread) and never changed.
const SchemaCatalog &equipmentSeedCatalog();

// The 42 seed type names in catalogue order.
QStringList equipmentSeedTypeNames();

// The seed types offered when the user creates an asset style, in menu order.
QStringList creatableAssetTypeNames();

// "Truss" for the six truss types (exact names), otherwise empty: the group type a seed type is
// filed under in a document.
QString equipmentTypeGroupName(const QString &typeName);

// The catalogue spelling of a seed type name given in any case, with surrounding white space;
// empty when the name is no seed type.
QString canonicalSeedTypeName(const QString &name);

// Building blocks of the seed, public so that tools deriving schemas from the seed build them
// the same way.
namespace Seed {

SchemaTypeEntry type(const QString &name, const QString &description,
                     std::vector<AttributeDefinition> groups, const QString &parent = QString());
AttributeDefinition group(const QString &key, const QString &label,
                          std::vector<AttributeDefinition> children,
                          const QString &description = QString());
AttributeDefinition leaf(const QString &key, const QString &label, AttributeType type,
                         AttributeShape shape = AttributeShape::Single,
                         QuantityKind quantity = QuantityKind::None,
                         const QString &description = QString(), QVariantList options = {},
                         const QString &refCategory = QString());

// Every editable leaf at or below the definition becomes uneditable; hidden leaves and the
// groups themselves are left alone.
AttributeDefinition actorUneditable(AttributeDefinition definition);

// Keeps every leaf at or below the definition out of the attribute editor; groups keep their
// own flag.
void hideLeaves(AttributeDefinition &definition);

// The shared groups, each call a fresh copy.
AttributeDefinition gIdentity();
AttributeDefinition gDmxAddress();
AttributeDefinition gRiggablePosition();
AttributeDefinition gProductIdentity();
AttributeDefinition gDevice();
AttributeDefinition gPatch();
AttributeDefinition gPower();
AttributeDefinition gMass();
AttributeDefinition gTrussProduct();
AttributeDefinition gTrussFinish();
AttributeDefinition gTrussSection();
AttributeDefinition gTrussBracing();
AttributeDefinition gSpeakerCabinet();
AttributeDefinition gPhysicalData();

} // namespace Seed

} // namespace Tavrin
