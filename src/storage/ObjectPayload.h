#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace Tavrin {

// The stored form of one object's attributes in a document file: a CBOR map from attribute
// name to the attribute's variant form, with the stamped modification times under "@ptimes".
// Rows written as a JSON object text are read as well. Pure functions, safe on any thread.
class ObjectPayload
{
public:
    static QString timesKey() { return QStringLiteral("@ptimes"); }

    // CBOR without size reductions, so doubles keep all 64 bits.
    static QByteArray encode(const QVariantMap &attributes);

    // Splits a payload into its attribute map and its time map. Point lists of the mesh
    // attributes are packed into binary64 triples on the way. False, with the reason, for
    // bytes that are neither a CBOR map nor a JSON object; an empty payload is an empty map.
    static bool decode(const QByteArray &payload, QVariantMap *attributes, QVariantMap *times,
                       QString *errorText = nullptr);

    // Moves values that older files kept under other names (or lacked) to their current
    // attributes, for the rows of the given type.
    static void applyLegacyRenames(const QString &typeName, QVariantMap &attributes);
};

} // namespace Tavrin
