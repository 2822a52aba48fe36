#pragma once

#include "storage/UnknownObjectRow.h"

#include <QList>

namespace Tavrin {

class Document;

// The rows of a loaded document that no registered type could take (written by a newer build
// or a plug-in that is not present). They stay attached to the document for its lifetime and
// go back into every file it is saved to, so that opening and saving never loses them.
class UnknownObjectRows
{
public:
    static QList<UnknownObjectRow> of(const Document *document);
    static void set(Document *document, const QList<UnknownObjectRow> &rows);
};

} // namespace Tavrin
