#pragma once

#include "storage/AssetCatalogEntry.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Tavrin {

// The folder organisation of the assets one document file embeds: explicit folders, folder
// colours and the place and colour of each item, keyed by the item's library id. It holds no
// assets and never looks at them; the document store keeps it as JSON in the file's metadata.
// Folder paths are case-sensitive and imply their ancestors (A/B/C implies A and A/B).
class DocumentAssetCatalog
{
public:
    // Every folder that exists, ancestors included, without duplicates, in plain string order.
    QStringList folders() const;

    // Refused when either path is empty, they are equal, or the target already exists.
    // Moves nested folders, item places and folder colours along; true also when nothing
    // matched.
    bool renameFolder(const QString &from, const QString &to);
    // Drops the folder and everything below it; their items move to the root keeping their
    // colours. True only when a folder was removed or an item moved.
    bool deleteFolder(const QString &path);
    // Colour 0 removes the folder's colour; the folder itself stays.
    void setFolderColourOf(const QString &folder, int colour);

    // Compact JSON, or the empty text when there is nothing to keep.
    QString toJson() const;
    // Never fails: whatever cannot be read is left out.
    void fromJson(const QString &text);
    void clear();

    // Callers create folders and place or colour items by writing these directly.
    QHash<QString, AssetCatalogEntry> &items() { return m_items; }
    const QHash<QString, AssetCatalogEntry> &items() const { return m_items; }
    QSet<QString> &explicitFolders() { return m_explicitFolders; }
    const QSet<QString> &explicitFolders() const { return m_explicitFolders; }
    const QHash<QString, int> &folderColours() const { return m_folderColours; }
    int folderColourOf(const QString &folder) const { return m_folderColours.value(folder); }

    friend bool operator==(const DocumentAssetCatalog &a, const DocumentAssetCatalog &b)
    {
        return a.m_items == b.m_items && a.m_explicitFolders == b.m_explicitFolders &&
               a.m_folderColours == b.m_folderColours;
    }
    friend bool operator!=(const DocumentAssetCatalog &a, const DocumentAssetCatalog &b)
    {
        return !(a == b);
    }

private:
    QHash<QString, AssetCatalogEntry> m_items;
    QSet<QString> m_explicitFolders;
    QHash<QString, int> m_folderColours;
};

} // namespace Tavrin
