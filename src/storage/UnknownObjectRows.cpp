#include "storage/UnknownObjectRows.h"

#include "core/Document.h"

namespace Tavrin {

namespace {

// A dynamic property ties the rows to the document's lifetime without the document model
// knowing about file rows.
constexpr char kProperty[] = "tavrinUnknownObjectRows";

} // namespace

QList<UnknownObjectRow> UnknownObjectRows::of(const Document *document)
{
    if (!document) {
        return {};
    }
    return document->property(kProperty).value<QList<UnknownObjectRow>>();
}

void UnknownObjectRows::set(Document *document, const QList<UnknownObjectRow> &rows)
{
    if (!document) {
        return;
    }
    document->setProperty(kProperty, rows.isEmpty() ? QVariant()
                                                    : QVariant::fromValue(rows));
}

} // namespace Tavrin
