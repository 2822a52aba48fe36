#include "scene/reports/ScheduleMatching.h"

#include "core/Document.h"
#include "scene/data/EquipmentSchemaSeed.h"
#include "scene/data/ObjectType.h"
#include "scene/objects/2d/ScheduleTableObject.h"
#include "scene/objects/2d/Viewport.h"
#include "scene/objects/SceneObject.h"
#include "scene/reports/ScheduleExpr.h"
#include "scene/reports/ScheduleFields.h"
#include "scene/reports/ScheduleObject.h"
#include "scene/reports/ScheduleQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tavrin {
namespace ScheduleEngine {

namespace {

constexpr int kMaxTypeWalk = 64;

// Members of groups, parts of composites and asset content are never rows; their top-level
// owners are. Report tables never count as rows either.
bool isEligible(const DocumentObject *object)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    return scene && !scene->parentGroup().target() && !scene->parentAsset().target() &&
           !qobject_cast<const ScheduleTableObject *>(scene);
}

bool pathMatches(const QString &typePath, const QString &path, bool includeSubtypes)
{
    if (typePath == path) {
        return true;
    }
    return includeSubtypes && typePath.size() > path.size() && typePath.startsWith(path) &&
           typePath.at(path.size()) == QLatin1Char('-');
}

ScheduleFilterSpec::Op opFromWord(const QString &word)
{
    static const struct
    {
        const char *word;
        ScheduleFilterSpec::Op op;
    } ops[] = {
        {"notequals", ScheduleFilterSpec::NotEquals}, {"contains", ScheduleFilterSpec::Contains},
        {"exists", ScheduleFilterSpec::Exists},       {"empty", ScheduleFilterSpec::Empty},
        {"greater", ScheduleFilterSpec::Greater},     {"less", ScheduleFilterSpec::Less}};
    const QString trimmed = word.trimmed();
    for (const auto &entry : ops) {
        if (trimmed.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0) {
            return entry.op;
        }
    }
    return ScheduleFilterSpec::Equals;
}

// What one call prepares before walking the objects.
struct MatchPlan
{
    QSet<QString> selection;
    QList<ScheduleFilterSpec> filters;
    ScheduleExpr expr;
    bool scoped = false;
    bool scopePending = false;
    QSet<UniqueId> scope;
};

MatchPlan prepare(const ScheduleObject *schedule)
{
    MatchPlan plan;
    plan.selection = selectionIds(schedule);
    plan.filters = parseFilters(schedule->filters().value());
    plan.expr = ScheduleExpr::parse(schedule->filterExpr().value());
    if (const auto *viewport = qobject_cast<const Viewport *>(schedule->viewport().target())) {
        plan.scoped = true;
        plan.scopePending = viewport->completedScopeSnapshot().value().isEmpty();
        if (!plan.scopePending) {
            for (const Viewport::ScopeRecord &record : viewport->scopeSnapshot().records) {
                plan.scope.insert(record.objectId);
            }
        }
    }
    return plan;
}

bool passes(const MatchPlan &plan, const ScheduleObject *schedule, const DocumentObject *object,
            Document *document)
{
    if (!sourceMatch(schedule, object, plan.selection)) {
        return false;
    }
    for (const ScheduleFilterSpec &filter : plan.filters) {
        if (!filterPasses(filter, object, document)) {
            return false;
        }
    }
    if (!plan.expr.empty && !plan.expr.evaluate(makeExprResolver(object, document))) {
        return false;
    }
    if (plan.scoped) {
        return !plan.scopePending && plan.scope.contains(object->id());
    }
    return true;
}

} // namespace

QList<DocumentObject *> collectMatchesImpl(const ScheduleObject *schedule, Document *document,
                                           const QList<DocumentObject *> *candidates,
                                           qsizetype limit)
{
    QList<DocumentObject *> matches;
    if (!schedule || !document || limit == 0) {
        return matches;
    }
    const MatchPlan plan = prepare(schedule);
    if (!plan.expr.valid) {
        return matches;
    }
    auto test = [&](DocumentObject *object) {
        if (object && passes(plan, schedule, object, document)) {
            matches.append(object);
        }
        return limit < 0 || matches.size() < limit;
    };
    if (candidates) {
        for (DocumentObject *object : *candidates) {
            if (!test(object)) {
                break;
            }
        }
        return matches;
    }
    for (const auto &object : document->objects()) {
        if (!test(object.get())) {
            break;
        }
    }
    return matches;
}

bool sourceMatch(const ScheduleObject *schedule, const DocumentObject *object,
                 const QSet<QString> &selection)
{
    if (!isEligible(object)) {
        return false;
    }
    switch (schedule->sourceKind().value()) {
    case 1: {
        const QString value = schedule->sourceValue().value().trimmed();
        return value.isEmpty() || designLayerName(object) == value;
    }
    case 2: {
        const QString value = schedule->sourceValue().value().trimmed();
        return value.isEmpty() ||
               typePathMatches(object, value, schedule->includeSubtypes().value());
    }
    case 3: {
        const QString value = schedule->sourceValue().value().trimmed();
        return value.isEmpty() || departmentName(object) == value;
    }
    case 4:
        return selection.contains(object->id().toString());
    default: {
        const QString value = schedule->objectTypePath().value().trimmed();
        return value.isEmpty() ||
               typePathMatches(object, value, schedule->includeSubtypes().value());
    }
    }
}

QSet<QString> selectionIds(const ScheduleObject *schedule)
{
    if (!schedule || schedule->sourceKind().value() != 4) {
        return {};
    }
    const QStringList ids = schedule->sourceIdList();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

bool typePathMatches(const DocumentObject *object, const QString &path, bool includeSubtypes)
{
    const auto *scene = qobject_cast<const SceneObject *>(object);
    const auto *type =
        scene ? qobject_cast<const ObjectType *>(scene->objectType().target()) : nullptr;
    if (!type) {
        return path.isEmpty();
    }
    const QString typePath = type->displayPath();
    if (pathMatches(typePath, path, includeSubtypes)) {
        return true;
    }
    // An equipment group level (Truss above Straight Truss) is the catalogue's filing, not the
    // type the user names: a schedule for Straight Truss covers Truss-Straight Truss too.
    const ObjectType *second = nullptr;
    const ObjectType *root = type;
    for (int step = 0; step < kMaxTypeWalk; ++step) {
        const ObjectType *parent = root->parentType();
        if (!parent) {
            break;
        }
        second = root;
        root = parent;
    }
    if (!second || equipmentTypeGroupName(second->name().value()) != root->name().value()) {
        return false;
    }
    const QString prefix = root->name().value() + QLatin1Char('-');
    if (!typePath.startsWith(prefix)) {
        return false;
    }
    return pathMatches(typePath.mid(prefix.size()), path, includeSubtypes);
}

ScheduleExprResolver makeExprResolver(const DocumentObject *object, Document *document)
{
    ScheduleExprResolver resolver;
    resolver.textOf = [object, document](const QString &key) {
        return fieldDisplay(object, document, key);
    };
    resolver.numberOf = [object, document](const QString &key, bool *ok) {
        return fieldNumber(object, document, key, ok);
    };
    return resolver;
}

QList<ScheduleFilterSpec> parseFilters(const QString &text)
{
    QList<ScheduleFilterSpec> filters;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    for (const QJsonValue &value : json.array()) {
        if (!value.isObject()) {
            continue;
        }
        const QJsonObject object = value.toObject();
        ScheduleFilterSpec filter;
        filter.key = object.value(QLatin1String("key")).toString();
        filter.op = opFromWord(object.value(QLatin1String("op")).toString());
        filter.value = object.value(QLatin1String("value")).toString();
        if (!filter.key.isEmpty()) {
            filters.append(filter);
        }
    }
    return filters;
}

bool filterPasses(const ScheduleFilterSpec &filter, const DocumentObject *object,
                  Document *document)
{
    switch (filter.op) {
    case ScheduleFilterSpec::Greater:
    case ScheduleFilterSpec::Less: {
        bool ok = false;
        const double number = keyNumber(object, document, filter.key, &ok);
        if (!ok) {
            return false;
        }
        double operand = 0.0;
        readNumber(filter.value, operand);
        return filter.op == ScheduleFilterSpec::Greater ? number > operand : number < operand;
    }
    default:
        break;
    }
    const QString text = keyDisplay(object, document, filter.key);
    switch (filter.op) {
    case ScheduleFilterSpec::NotEquals:
        return text.compare(filter.value, Qt::CaseInsensitive) != 0;
    case ScheduleFilterSpec::Contains:
        return text.contains(filter.value, Qt::CaseInsensitive);
    case ScheduleFilterSpec::Exists:
        return !text.isEmpty();
    case ScheduleFilterSpec::Empty:
        return text.isEmpty();
    default:
        return text.compare(filter.value, Qt::CaseInsensitive) == 0;
    }
}

} // namespace ScheduleEngine

bool ScheduleQuery::couldAffect(const ScheduleObject *schedule, const DocumentObject *object)
{
    if (!schedule || !object) {
        return false;
    }
    return ScheduleEngine::sourceMatch(schedule, object, ScheduleEngine::selectionIds(schedule));
}

} // namespace Tavrin
