#pragma once

#include "scene/reports/ScheduleResult.h"
#include "scene/reports/ScheduleTableResult.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Tavrin {

class Document;
class DocumentObject;
class ScheduleObject;

// The report engine: stateless functions that read the document and return values. Reports,
// equipment lists and data-tag fields read object values through attributeDisplay and
// attributeNumber; schedules are matched, listed, summarised and tabulated here. Nothing here
// changes the document, keeps anything between calls or fails loudly: a missing object, key or
// value gives empty text, or 0 with ok false. GUI thread only.
class ScheduleQuery
{
public:
    ScheduleQuery() = delete;

    // The report text of an attribute key or of a computed key ("@type", "@layer", "@name",
    // "@couplers", "@couplerCount", "@totalWeight"), the key taken exactly as given. "@host"
    // needs the document and gives empty text here.
    static QString attributeDisplay(const DocumentObject *object, const QString &key);
    // The number of such a key; 0 with ok false when it has none.
    static double attributeNumber(const DocumentObject *object, const QString &key,
                                  bool *ok = nullptr);
    // The label of the object the object hangs on, or empty.
    static QString hostName(const DocumentObject *object, Document *document);

    // Whether the object passes the schedule's source rule (filters and expression aside).
    static bool couldAffect(const ScheduleObject *schedule, const DocumentObject *object);

    // The computed keys with their labels, then the schema keys of the first 64 covered objects
    // sorted by label.
    static QList<QPair<QString, QString>> availableKeys(const ScheduleObject *schedule,
                                                        Document *document);
    static QString keyLabel(const ScheduleObject *schedule, Document *document, const QString &key);

    // The grouped summary of the schedule's covered objects.
    static ScheduleResult evaluate(const ScheduleObject *schedule, Document *document);
    // The report table. candidates, when given, replaces the walk over all objects (a live
    // table passes its candidate set); null means every object of the document.
    static ScheduleTableResult evaluateTable(const ScheduleObject *schedule, Document *document,
                                             const QList<DocumentObject *> *candidates = nullptr);
};

} // namespace Tavrin
