#pragma once

#include "core/AttributeDefinition.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace Tavrin {

class DocumentObject;

// Functions that keep placed equipment and its definition asset in step: which schema values
// belong to the asset and which to each placed copy, and writing a value into an object's own
// attribute of a key.
namespace EquipmentAsset {

// The placed-copy scope of the key's value: that of the first leaf (depth first) with the key
// (0 editable, 1 uneditable, 2 hidden), 0 when there is none. A truss with a finish list keeps
// its model, part number and item code per copy, since each copy may choose its own finish.
int ownershipScope(const std::vector<AttributeDefinition> &schema, const QString &key);

// Writes the value into the object's attribute named key, converted to its kind (numbers,
// booleans and texts take any value; number and text lists only a list). Unchanged values are
// not written; a change is recorded in the open transaction and signalled. False when there is
// no such attribute or its kind does not take the value.
bool setBagValue(DocumentObject *object, const QString &key, const QVariant &value);

} // namespace EquipmentAsset

} // namespace Tavrin
