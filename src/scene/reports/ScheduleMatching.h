#pragma once

#include "scene/reports/ScheduleExprResolver.h"
#include "scene/reports/ScheduleFilterSpec.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Tavrin {

class Document;
class DocumentObject;
class ScheduleObject;

// Which objects a schedule covers: its source rule, its column filters, its filter expression
// and its viewport's scope, tested in that order. Internal to the report engine.
namespace ScheduleEngine {

// The covered objects in walking order: the candidates when given (null entries skipped),
// else every object of the document. Empty for a null schedule or document. With a limit of 0
// or more the walk stops once that many are found (the first ones are the same).
QList<DocumentObject *> collectMatchesImpl(const ScheduleObject *schedule, Document *document,
                                           const QList<DocumentObject *> *candidates = nullptr,
                                           qsizetype limit = -1);

// The source rule alone: eligibility (a top-level scene object that is no report table) and
// the schedule's source kind.
bool sourceMatch(const ScheduleObject *schedule, const DocumentObject *object,
                 const QSet<QString> &selection);
// The schedule's explicit ids when its source is a list of objects, else empty.
QSet<QString> selectionIds(const ScheduleObject *schedule);
// Whether the object's type path is the path, or below it when subtypes count; an equipment
// group level (Truss-Straight Truss) may be skipped.
bool typePathMatches(const DocumentObject *object, const QString &path, bool includeSubtypes);
// Resolves filter keys of one object as report tables do.
ScheduleExprResolver makeExprResolver(const DocumentObject *object, Document *document);

// The stored column filters; malformed entries and entries without a key are skipped.
QList<ScheduleFilterSpec> parseFilters(const QString &text);
bool filterPasses(const ScheduleFilterSpec &filter, const DocumentObject *object,
                  Document *document);

} // namespace ScheduleEngine

} // namespace Tavrin
