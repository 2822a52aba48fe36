#pragma once

#include "core/AttributeDefinition.h"

#include <QSet>
#include <QString>

#include <vector>

namespace Tavrin {

class Document;
class ObjectType;
class SchemaCatalog;

// How a document turns seed equipment types into object types on first use and keeps the
// schemas it stores in step with the seed, with parent types and with older releases. None of
// these opens or commits a transaction: everything lands in the caller's open transaction, so
// the caller's undo step also removes the types it caused to be created. Object types returned
// belong to their document. GUI thread only.

// The seed type an object type stands for: its own name or its nearest ancestor's (at most 32
// levels up) that is a seed type name; otherwise the name of the top of the chain. Empty for
// null.
QString seedTypeNameOf(const ObjectType *type);

// The document's type for an equipment type name: created from the seed on first use (truss
// types filed under the group type "Truss"), an existing one brought up to date. Null for a
// null document, an empty name, or a name that is neither a seed type nor an existing type.
ObjectType *ensureEquipmentObjectType(Document *document, const QString &typeName);

// The child type called name directly below parent, created with a copy of the parent's
// schema and colours (children of "Lighting Device" get a palette colour far from their
// siblings'). Null when any argument is null or empty.
ObjectType *ensureChildObjectType(Document *document, ObjectType *parent, const QString &name);

// The child type of "Lighting Accessory" for an accessory family, named by the family's
// canonical spelling. Null for a blank family.
ObjectType *ensureAccessoryFamilyType(Document *document, const QString &family);

// The known accessory families are listed by the equipment object classes, which sit above
// this library; they install their canonical spelling here once at start-up, before any
// document exists. Until then (and for null) a family name is only trimmed.
using AccessoryFamilyCanonicaliser = QString (*)(const QString &family);
void setAccessoryFamilyCanonicaliser(AccessoryFamilyCanonicaliser canonicaliser);

// The document's top-level "Drape" type.
ObjectType *ensureDrapeObjectType(Document *document);

// Brings the type and every type between it and its seed ancestor up to date, definitions
// flowing down one level at a time.
void refreshInheritedSchema(ObjectType *type);

// Schema tree helpers, exposed for the asset code and for tests.
void mergeMissingSeedLeaves(ObjectType *type, const SchemaCatalog &catalogue,
                            const QString &seedName);
void mergeMissingParentDefs(ObjectType *child, const ObjectType *parent);
quint64 inheritedSchemaKey(const ObjectType *child, const ObjectType *parent);
void collectLeafKeys(const std::vector<AttributeDefinition> &definitions, QSet<QString> &keys);
// Appends the source definitions (pruned of leaves in present) that destination lacks at the
// same level; existing definitions are never altered.
bool mergeMissingDefs(std::vector<AttributeDefinition> &destination,
                      const std::vector<AttributeDefinition> &source, const QSet<QString> &present);
bool withoutPresentLeaves(AttributeDefinition &definition, const QSet<QString> &present);
// Keeps retired leaves (stored but no longer shown) out of the attribute editor.
bool hideRetiredLeaves(std::vector<AttributeDefinition> &definitions);

// ARGB colour with red, green and blue scaled by 78/100 and full alpha: the stroke that goes
// with a fill colour.
quint32 darkenedColour(quint32 argb);

} // namespace Tavrin
