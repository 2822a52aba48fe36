#pragma once

#include "core/UniqueId.h"
#include "scene/merge/AttributeDelta.h"

#include <QList>
#include <QString>

namespace Tavrin {

class DocumentObject;

// One object that differs between the open document and a document being merged in, matched
// by id. The pointers do not own and are valid only while both documents live.
struct ObjectDiff
{
    enum Kind {
        Added = 0,    // only in the incoming document
        Kept = 1,     // only in the current document
        Conflict = 2, // in both, with at least one delta
    };

    UniqueId id = UniqueId::null();
    Kind kind = Conflict;
    QString typeName;
    QString label;
    const DocumentObject *current = nullptr;
    const DocumentObject *incoming = nullptr;
    QList<AttributeDelta> deltas;
};

} // namespace Tavrin
