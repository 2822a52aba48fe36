#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Tavrin {

class DocumentObject;

// The one registry from persistent type name to constructor, through which everything that
// brings objects back from a stored form creates them (loading, undo and redo, copies, pasting,
// merging, scripts). The application registers every type explicitly, in a fixed order, once at
// start-up before any document exists; afterwards the registry is only read, so it takes no
// lock. Registration must not rely on static initialisation, whose order across libraries is
// unreliable.
class DocumentObjectFactory
{
public:
    using Constructor = std::function<DocumentObject *()>;

    // A second registration of a name replaces the first.
    static void registerType(const QString &typeName, Constructor constructor);
    // Sorted by case-sensitive text comparison.
    static QStringList registeredTypes();
    // A new object that belongs to no document and is owned by the caller, or null (with a
    // warning) for an unregistered name. Names are matched exactly.
    static DocumentObject *create(const QString &typeName);
};

} // namespace Tavrin
