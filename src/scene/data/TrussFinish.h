#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace Tavrin {

// Reads the finish list of a truss product (the JSON text of its `finishes` leaf) and works out
// the product identity values a finish choice implies. Pure functions of their text arguments:
// nothing is cached and nothing is reported, so any thread may call them.
class TrussFinish
{
public:
    struct Finish
    {
        QString name; // trimmed, never empty
        QString model;
        QString partNumber;
        QString itemCode;

        friend bool operator==(const Finish &, const Finish &) = default;
    };

    // The finishes in array order. Text that is not a JSON array gives none; entries that are
    // not objects or whose trimmed name is empty are skipped.
    static QList<Finish> parse(const QString &json);

    // "model", "partNumber" and "itemCode" of the chosen finish (matched case-insensitively
    // after trimming; the first finish when nothing matches), each falling back to the first
    // finish's value when empty. Keys whose value stays empty are left out.
    static QVariantMap derivedValues(const QString &finishesJson, const QString &chosenName);
};

} // namespace Tavrin
