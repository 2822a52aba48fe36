#pragma once

#include <QString>

namespace Tavrin {

// Where one embedded asset shows in the library: its folder and its own colour.
struct AssetCatalogEntry
{
    QString folder; // levels joined by "/", empty for the root
    int colour = 0; // ARGB in a signed integer, 0 for none

    friend bool operator==(const AssetCatalogEntry &a, const AssetCatalogEntry &b)
    {
        return a.folder == b.folder && a.colour == b.colour;
    }
    friend bool operator!=(const AssetCatalogEntry &a, const AssetCatalogEntry &b)
    {
        return !(a == b);
    }
};

} // namespace Tavrin
