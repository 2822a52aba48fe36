#include "core/DocumentObjectFactory.h"

#include "core/SoftAssert.h"

#include <QHash>
#include <QtDebug>

#include <algorithm>

namespace Tavrin {

namespace {

QHash<QString, DocumentObjectFactory::Constructor> &registry()
{
    static QHash<QString, DocumentObjectFactory::Constructor> constructors;
    return constructors;
}

} // namespace

void DocumentObjectFactory::registerType(const QString &typeName, Constructor constructor)
{
    TAVRIN_ASSERT(constructor, return);
    registry().insert(typeName, std::move(constructor));
}

QStringList DocumentObjectFactory::registeredTypes()
{
    QStringList names = registry().keys();
    std::sort(names.begin(), names.end());
    return names;
}

DocumentObject *DocumentObjectFactory::create(const QString &typeName)
{
    const auto it = registry().constFind(typeName);
    if (it == registry().constEnd()) {
        qWarning().noquote() << QStringLiteral("DocumentObjectFactory: unknown type \"%1\"")
                                    .arg(typeName);
        return nullptr;
    }
    return it.value()();
}

} // namespace Tavrin
