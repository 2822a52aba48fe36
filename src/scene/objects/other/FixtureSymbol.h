#pragma once

#include "scene/objects/other/EquipmentObject.h"

namespace Tavrin {

// The data child of a lighting device: carries the fixture's schema values, and its
// SymbolAsset names the GDTF fixture asset the device was built from.
class FixtureSymbol : public EquipmentObject
{
    Q_OBJECT

public:
    FixtureSymbol();
    ~FixtureSymbol() override;

    QString typeName() const override;
};

} // namespace Tavrin
