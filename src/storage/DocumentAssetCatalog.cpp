#include "storage/DocumentAssetCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin {

namespace {

void addWithAncestors(QSet<QString> &out, const QString &path)
{
    if (path.isEmpty()) {
        return;
    }
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    for (const QString &part : parts) {
        prefix = prefix.isEmpty() ? part : prefix + QLatin1Char('/') + part;
        out.insert(prefix);
    }
}

bool isAtOrBelow(const QString &path, const QString &folder, const QString &folderPrefix)
{
    return path == folder || path.startsWith(folderPrefix);
}

// A colour must be a whole number that fits a signed 32-bit integer; anything else is none.
int colourFromJson(const QJsonValue &value)
{
    if (!value.isDouble()) {
        return 0;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number ||
        number < double(std::numeric_limits<qint32>::min()) ||
        number > double(std::numeric_limits<qint32>::max())) {
        return 0;
    }
    return int(number);
}

} // namespace

QStringList DocumentAssetCatalog::folders() const
{
    QSet<QString> all;
    for (const QString &folder : m_explicitFolders) {
        addWithAncestors(all, folder);
    }
    for (const AssetCatalogEntry &entry : m_items) {
        addWithAncestors(all, entry.folder);
    }
    QStringList list(all.begin(), all.end());
    std::sort(list.begin(), list.end());
    return list;
}

bool DocumentAssetCatalog::renameFolder(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || to == from || folders().contains(to)) {
        return false;
    }
    const QString prefix = from + QLatin1Char('/');
    const auto renamed = [&](const QString &path) -> QString {
        if (path == from) {
            return to;
        }
        if (path.startsWith(prefix)) {
            return to + path.mid(from.size());
        }
        return path;
    };

    QSet<QString> explicitFolders;
    for (const QString &folder : std::as_const(m_explicitFolders)) {
        explicitFolders.insert(renamed(folder));
    }
    m_explicitFolders = explicitFolders;

    for (AssetCatalogEntry &entry : m_items) {
        entry.folder = renamed(entry.folder);
    }

    QHash<QString, int> colours;
    for (auto it = m_folderColours.cbegin(); it != m_folderColours.cend(); ++it) {
        colours.insert(renamed(it.key()), it.value());
    }
    m_folderColours = colours;
    return true;
}

bool DocumentAssetCatalog::deleteFolder(const QString &path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QString prefix = path + QLatin1Char('/');
    bool changed = false;

    for (auto it = m_explicitFolders.begin(); it != m_explicitFolders.end();) {
        if (isAtOrBelow(*it, path, prefix)) {
            it = m_explicitFolders.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (AssetCatalogEntry &entry : m_items) {
        if (isAtOrBelow(entry.folder, path, prefix)) {
            entry.folder.clear();
            changed = true;
        }
    }
    m_folderColours.removeIf([&](const QHash<QString, int>::iterator it) {
        return isAtOrBelow(it.key(), path, prefix);
    });
    return changed;
}

void DocumentAssetCatalog::setFolderColourOf(const QString &folder, int colour)
{
    if (folder.isEmpty()) {
        return;
    }
    if (colour == 0) {
        m_folderColours.remove(folder);
    } else {
        m_folderColours.insert(folder, colour);
    }
}

QString DocumentAssetCatalog::toJson() const
{
    QJsonObject root;
    if (!m_explicitFolders.isEmpty()) {
        QJsonArray folders;
        for (const QString &folder : m_explicitFolders) {
            folders.append(folder);
        }
        root.insert(QStringLiteral("folders"), folders);
    }
    if (!m_folderColours.isEmpty()) {
        QJsonObject colours;
        for (auto it = m_folderColours.cbegin(); it != m_folderColours.cend(); ++it) {
            colours.insert(it.key(), it.value());
        }
        root.insert(QStringLiteral("folderColours"), colours);
    }
    QJsonObject items;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        QJsonObject item;
        if (!it->folder.isEmpty()) {
            item.insert(QStringLiteral("folder"), it->folder);
        }
        if (it->colour != 0) {
            item.insert(QStringLiteral("colour"), it->colour);
        }
        if (!item.isEmpty()) {
            items.insert(it.key(), item);
        }
    }
    if (!items.isEmpty()) {
        root.insert(QStringLiteral("items"), items);
    }
    if (root.isEmpty()) {
        return QString();
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void DocumentAssetCatalog::fromJson(const QString &text)
{
    clear();
    if (text.isEmpty()) {
        return;
    }
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();

    const QJsonArray folders = root.value(QStringLiteral("folders")).toArray();
    for (const QJsonValue &folder : folders) {
        if (folder.isString()) {
            m_explicitFolders.insert(folder.toString());
        }
    }

    const QJsonObject colours = root.value(QStringLiteral("folderColours")).toObject();
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        const int colour = colourFromJson(it.value());
        if (colour != 0) {
            m_folderColours.insert(it.key(), colour);
        }
    }

    const QJsonObject items = root.value(QStringLiteral("items")).toObject();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QJsonObject item = it.value().toObject();
        AssetCatalogEntry entry;
        const QJsonValue folder = item.value(QStringLiteral("folder"));
        if (folder.isString()) {
            entry.folder = folder.toString();
        }
        entry.colour = colourFromJson(item.value(QStringLiteral("colour")));
        if (!entry.folder.isEmpty() || entry.colour != 0) {
            m_items.insert(it.key(), entry);
        }
    }
}

void DocumentAssetCatalog::clear()
{
    m_items.clear();
    m_explicitFolders.clear();
    m_folderColours.clear();
}

} // namespace Tavrin
