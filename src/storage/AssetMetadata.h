#pragma once

#include <QString>

namespace Tavrin {

// How one live embedded asset is listed.
struct AssetMetadata
{
    QString id;
    QString type; // "image" or "data"
    QString name; // not unique
    QString mimeType;

    friend bool operator==(const AssetMetadata &a, const AssetMetadata &b)
    {
        return a.id == b.id && a.type == b.type && a.name == b.name && a.mimeType == b.mimeType;
    }
    friend bool operator!=(const AssetMetadata &a, const AssetMetadata &b) { return !(a == b); }
};

} // namespace Tavrin
