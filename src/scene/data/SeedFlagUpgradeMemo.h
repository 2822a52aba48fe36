#pragma once

#include "core/SchemaRef.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace Tavrin {

class DocumentObject;

// Shared by the seed flag upgrades of one pass over a loaded document, so that a schema
// shared by many placed copies is upgraded once per seed type. Owned by the pass; entries keep
// their schemas alive, so a schema's identity cannot be reused while the memo lives.
struct SeedFlagUpgradeMemo
{
    struct Entry
    {
        SchemaRef before;
        QList<QString> takeKeys; // leaves whose asset values the copies take, in table order
        bool changed = false;
        SchemaRef after; // set only when changed
    };

    QHash<QPair<QString, quint64>, Entry> entries;
    // Upgrades that had to be computed (reported as "seed-resolves").
    quint64 computed = 0;
};

// Brings the object's stored schema in line with the seed type's current leaf flags (editor
// visibility, read-only, placed-copy scope) for the leaves older releases stored differently,
// and hides such leaves the seed no longer has. Object types keep their schema in
// AttributeSchema; other objects in their shared instance schema. The memo may be null. True
// when the schema changed. takeKeys, when given, receives the leaves whose asset values a placed
// copy now takes; taking them is upgradeLegacySeedFlags' part (scene/assets/SeedFlagUpgrade.h).
// Changes land in the caller's open transaction, if any.
bool upgradeLegacySeedFlagSchema(DocumentObject *object, const QString &seedTypeName,
                                 SeedFlagUpgradeMemo *memo, QList<QString> *takeKeys = nullptr);

// The number of (seed type, leaf) rows the upgrade knows.
int legacySeedFlagRowCount();

} // namespace Tavrin
