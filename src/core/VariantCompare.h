#pragma once

#include <QVariant>

namespace Tavrin {

// Qt 6.4's QVariant::operator== converts across types (5 == "5", true == "true"), which would
// make a setter skip a real change of type. Everywhere the program asks "did this value
// change", it uses this comparison instead: numbers compare by value whatever their numeric
// type, everything else must have the same metatype and compare equal; lists and maps are
// compared element by element with the same rule. NaN never equals anything, NaN included.
bool variantsEqual(const QVariant &a, const QVariant &b);

} // namespace Tavrin
