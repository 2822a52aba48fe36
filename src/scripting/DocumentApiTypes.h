#pragma once

#include "core/UniqueId.h"

#include <QPointer>
#include <QString>

namespace Tavrin {
class Document;
}

namespace Tavrin::Scripting {

// Payloads of the document API classes that the module registers after the object classes.
// They hold guarded documents and ids only; their members come with the document API.

struct DocRef
{
    QPointer<Document> doc;
};

struct TransactionContext
{
    QPointer<Document> doc;
    QString name;
};

struct CanvasContext
{
    QPointer<Document> doc;
    UniqueId canvas = UniqueId::null();
    UniqueId previous = UniqueId::null();
};

struct ProjectFieldsRef
{
    QPointer<Document> doc;
};

// The application-wide 3D view settings; the instance holds nothing of its own.
struct ViewLightingRef
{
};

} // namespace Tavrin::Scripting
