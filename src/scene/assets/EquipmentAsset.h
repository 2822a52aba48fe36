#pragma once

#include "core/AttributeDefinition.h"
#include "core/UniqueId.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <vector>

namespace Tavrin {

class Asset;
class AssetInstance;
class Document;
class DocumentObject;
class EquipmentObject;

// Keeps placed equipment and its definition assets in step. A placed piece bound to an asset
// (its DefinitionAsset) splits its schema in two: asset-owned values (uneditable and hidden
// leaves), which the asset holds and every bound copy mirrors, and instance values (editable
// leaves), for which the asset's value is only the default and SchemaOverrides lists the keys a
// copy departs in. Writes that name an undo step join an open transaction or open and commit
// their own, so nested calls land in the outermost step; the binding helpers open none.
// GUI thread only.
namespace EquipmentAsset {

// (key, ownership scope) of every leaf, depth first in definition order.
using LeafScopes = std::vector<QPair<QString, int>>;

// --- value model ---------------------------------------------------------------------------

// The placed-copy scope of the key's value: that of the first leaf (depth first) with the key
// (0 editable, 1 uneditable, 2 hidden), 0 when there is none. A truss with a finish list keeps
// its model, part number and item code per copy, since each copy may choose its own finish.
int ownershipScope(const std::vector<AttributeDefinition> &schema, const QString &key);
bool isSchemaLeaf(const std::vector<AttributeDefinition> &schema, const QString &key);
// The leaves with the finish rule of ownershipScope applied.
LeafScopes leafScopes(const std::vector<AttributeDefinition> &schema);

// Doubles compare as doubles when either side holds one; an invalid value equals only an
// invalid value.
bool valuesEqual(const QVariant &a, const QVariant &b);

// Writes the value into the object's attribute named key, converted to its kind (numbers and
// booleans take a value that converts, texts any value; number and text lists only a list).
// Unchanged values are not written; a change is recorded in the open transaction and
// signalled. False when there is no such attribute, its kind does not take the value or the
// conversion fails (text "abc" into an integer).
bool setBagValue(DocumentObject *object, const QString &key, const QVariant &value);
// The value of the object's own attribute named key; invalid when it has none.
QVariant bagValue(const DocumentObject *object, const QString &key);

// The definition asset of a placed copy: the link's target when it is an asset, else the
// document's object of the stored id when that is one; null otherwise.
Asset *assetOf(const DocumentObject *instance);

// The asset-owned values of the object over the schema, by key (invalid where it lacks one).
QMap<QString, QVariant> assetOnlyValuesMap(const DocumentObject *object,
                                           const std::vector<AttributeDefinition> &schema);
// The same as compact JSON with sorted keys (invalid values as null); two objects share a
// definition exactly when these texts are equal.
QString assetOnlyValuesJson(const DocumentObject *object,
                            const std::vector<AttributeDefinition> &schema);

// The GDTF asset of a fixture's data object; null for anything else.
Asset *fixtureResourceOf(const DocumentObject *instance);
// Binds a fixture's data object to its GDTF asset (seeding an asset without a schema from the
// instance when seed is set). Opens no undo step.
bool bindFixtureSymbol(EquipmentObject *instance, bool seed);

// Marks the editable keys in which the instance departs from the asset, unmarks the rest and
// every asset-owned key.
void deriveOverrides(EquipmentObject *instance, const Asset *asset, const LeafScopes &scopes);

// "Edit Asset": writes the asset's value and carries it to the bound copies that follow it.
void setAssetValue(Document *document, Asset *asset, const QString &key, const QVariant &value);
// "Edit Attribute": writes an instance's value; an asset-owned change rebinds the instance,
// an editable one that leaves the asset's value marks the key.
void setInstanceValue(DocumentObject *instance, const QString &key, const QVariant &value);
// The entry point of user edits: routed for a bound copy's schema leaves, plain otherwise.
void writeSchemaValue(DocumentObject *object, const QString &key, const QVariant &value);
// "Reset to Asset": takes back an instance override. Does nothing when the key is not marked
// or the asset has no such value.
void resetToAsset(DocumentObject *instance, const QString &key);
// Writes values that follow from an edit the way the edit itself is routed.
void writeDerivedRouted(DocumentObject *object, const QMap<QString, QVariant> &values);

// --- fork, reuse and style binding -----------------------------------------------------------

// An asset with a schema and equipment type that is no GDTF fixture, style, title-block part
// or data-tag style.
bool isEquipmentAsset(const Asset *asset);
// A text member ("styleId", "styleName") of the asset's StyleOrigin JSON; empty when missing.
QString styleOriginField(const Asset *asset, const QString &member);
// 1 the plan object of a generic rig member, 2 a free-standing "Straight Truss", else 0.
int placementHostKind(const Document *document, const EquipmentObject *object);
bool isParametricMemberHost(const DocumentObject *instance);

// The first equipment asset in document order (not a placement asset, not excluded) of the
// type and style id whose asset-only values over the schema give the JSON.
Asset *findReusableAsset(Document *document, const QString &typeName, const QString &styleId,
                         const QString &onlyJson, const std::vector<AttributeDefinition> &schema,
                         const Asset *excluded);
// A new asset copying the source's values (named source + " 2"), or a bare one of the
// instance's type, then given the instance's asset-only values.
Asset *shallowClone(Document *document, const Asset *source, const DocumentObject *instance,
                    const std::vector<AttributeDefinition> &schema);
// base, or base followed by " 2", " 3", ... when an asset already has that name.
QString uniqueAssetName(const Document *document, const QString &base);
// Copies the source's value of every leaf onto the target.
void copyLeafValues(const DocumentObject *source, DocumentObject *target,
                    const std::vector<AttributeDefinition> &schema);

// "Make Unique": rebinds an instance whose asset-only values no longer match its definition to
// an equal definition or to a new copy.
void forkOrReuse(DocumentObject *instance);
// "Place from Style": binds a newly placed instance to the definition of a style.
void bindFromStyle(DocumentObject *instance, const QString &styleId, const QString &styleName);
// A temporary definition for editing an unbound instance, made and later removed without
// entering the undo history or changing the modified state.
Asset *makeTransientEditAsset(DocumentObject *instance);
void discardTransientEditAsset(Asset *asset);

// --- identity shared with reconcile ----------------------------------------------------------

// Version 5 UUID of type name, U+001F and canonical text in a fixed namespace: the same
// equipment gives the same definition id in every document and installation.
QUuid deterministicAssetId(const QString &typeName, const QString &canonical);
// The instance as equipment that takes part in reconcile (schema, named type, not inside an
// asset's content); null otherwise.
EquipmentObject *reconcileHost(const Document *document, DocumentObject *instance);

// --- binding a newly placed instance ---------------------------------------------------------

// The definition asset fitting the object's type and values, created when missing; null when
// the object cannot have one. Opens no undo step.
Asset *definitionAssetFor(Document *document, EquipmentObject *object);
// Binds a newly placed object; returns the asset it is bound to afterwards, or null.
Asset *bindNewHost(EquipmentObject *object);

} // namespace EquipmentAsset

} // namespace Tavrin
