#include "scene/objects/other/FixtureSymbol.h"

namespace Tavrin {

FixtureSymbol::FixtureSymbol() = default;

FixtureSymbol::~FixtureSymbol() = default;

QString FixtureSymbol::typeName() const
{
    return QStringLiteral("FixtureSymbol");
}

} // namespace Tavrin
