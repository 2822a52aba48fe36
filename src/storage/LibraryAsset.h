#pragma once

#include <QIcon>
#include <QString>

namespace Tavrin {

// Common base of the non-object payloads a document embeds. Always held by shared pointer:
// stores share one payload object instead of copying its bytes.
class LibraryAsset
{
public:
    virtual ~LibraryAsset() = default;
    // The kind word under which the asset is listed ("image", "data").
    virtual QString assetType() const = 0;
    virtual QIcon icon() const = 0;

    QString id;
    QString name;
};

} // namespace Tavrin
