#include "scene/reports/ScheduleKeys.h"

#include "core/DocumentObject.h"
#include "scene/data/DataTagFields.h"
#include "scene/reports/ScheduleFields.h"
#include "scene/reports/ScheduleMatching.h"
#include "scene/reports/ScheduleQuery.h"

#include <QSet>

#include <algorithm>

namespace Tavrin {
namespace ScheduleEngine {

namespace {

constexpr int kSchemaObjects = 64;
constexpr int kMaxSchemaDepth = 64;

const QList<QPair<QString, QString>> &computedKeys()
{
    static const QList<QPair<QString, QString>> keys = {
        {kKeyType, QStringLiteral("Object Type")},
        {kKeyLayer, QStringLiteral("Design Layer")},
        {kKeyName, QStringLiteral("Name")},
        {kKeyHost, QStringLiteral("Host")},
        {kKeyCouplers, QStringLiteral("Joint Couplers")},
        {kKeyCouplerCount, QStringLiteral("Joint Coupler Count")},
        {kKeyTotalWeight, QStringLiteral("Total Weight")},
    };
    return keys;
}

void collectLeaves(const std::vector<AttributeDefinition> &definitions, QSet<QString> &seen,
                   QList<QPair<QString, QString>> &out, int depth)
{
    if (depth > kMaxSchemaDepth) {
        return;
    }
    for (const AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            collectLeaves(definition.children, seen, out, depth + 1);
        } else if (!definition.key.isEmpty() && !seen.contains(definition.key)) {
            seen.insert(definition.key);
            out.append(
                {definition.key, definition.label.isEmpty() ? definition.key : definition.label});
        }
    }
}

} // namespace

QString computedKeyLabel(const QString &key)
{
    if (!key.startsWith(QLatin1Char('@'))) {
        return QString();
    }
    for (const auto &entry : computedKeys()) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    return QString();
}

QString labelIn(const QList<QPair<QString, QString>> &keys, const QString &key)
{
    for (const auto &entry : keys) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    return key;
}

} // namespace ScheduleEngine

using namespace ScheduleEngine;

QList<QPair<QString, QString>> ScheduleQuery::availableKeys(const ScheduleObject *schedule,
                                                            Document *document)
{
    QList<QPair<QString, QString>> result = computedKeys();
    if (!document) {
        return result;
    }
    // Only the first covered objects are read, so the walk stops once it has found them.
    const QList<DocumentObject *> objects =
        collectMatchesImpl(schedule, document, nullptr, kSchemaObjects);
    QSet<QString> seen;
    QList<QPair<QString, QString>> schemaKeys;
    // The schema a column reads is the field host's: a fixture's keys live on its data child.
    for (const DocumentObject *object : objects) {
        const DocumentObject *host = DataTagFields::fieldHost(object);
        collectLeaves(host->schemaDefinitions(), seen, schemaKeys, 0);
    }
    std::stable_sort(schemaKeys.begin(), schemaKeys.end(), [](const auto &a, const auto &b) {
        return QString::localeAwareCompare(a.second, b.second) < 0;
    });
    result.append(schemaKeys);
    return result;
}

QString ScheduleQuery::keyLabel(const ScheduleObject *schedule, Document *document,
                                const QString &key)
{
    if (const QString fixed = computedKeyLabel(key); !fixed.isEmpty()) {
        return fixed;
    }
    return labelIn(availableKeys(schedule, document), key);
}

} // namespace Tavrin
