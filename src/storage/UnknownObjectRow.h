#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Tavrin {

// An object row whose type this build cannot create, kept exactly as the file held it.
struct UnknownObjectRow
{
    QString id;
    QString typeName;
    QByteArray payload;

    friend bool operator==(const UnknownObjectRow &a, const UnknownObjectRow &b)
    {
        return a.id == b.id && a.typeName == b.typeName && a.payload == b.payload;
    }
};

} // namespace Tavrin

Q_DECLARE_METATYPE(QList<Tavrin::UnknownObjectRow>)
