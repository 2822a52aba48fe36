#pragma once

#include <QString>

namespace Tavrin {

// Makes the short texts that order stacked objects. Keys compare as plain text (UTF-16 code
// units, case-sensitive), so placing an object on top or between two neighbours changes the key
// of that object only. Digits are "0".."9" then "a".."z" (values 0..35).
//
// A chain of after() calls from the empty key yields "a1", "a2", ... "az", "b11", ...: the head
// letter grows with the number of digits, so later keys always sort later and never hold "0".
// between() writes keys of any length but never more than 66 characters for digit keys.
class SortKey
{
public:
    // A key sorting after the given one. The empty key gives "a1".
    static QString after(const QString &key);

    // A key between lower and upper when lower sorts before upper. With an empty upper, the
    // same as after(lower). When there is no room (equal keys, upper is lower followed only by
    // zero digits, keys in the wrong order) the result sorts after lower but not before upper.
    static QString between(const QString &lower, const QString &upper);
};

} // namespace Tavrin
