#pragma once

#include <QString>

namespace Tavrin {

class DocumentObject;
struct SeedFlagUpgradeMemo;

// Brings the object's stored schema in line with the seed type's current leaf flags
// (upgradeLegacySeedFlagSchema) and lets a placed copy take its asset's value for the leaves
// that now belong to the asset. The memo may be null. True when the schema changed or a value
// was taken. Changes land in the caller's open transaction, if any.
bool upgradeLegacySeedFlags(DocumentObject *object, const QString &seedTypeName,
                            SeedFlagUpgradeMemo *memo);

} // namespace Tavrin
