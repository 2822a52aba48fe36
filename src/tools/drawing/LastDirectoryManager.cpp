#include "tools/drawing/LastDirectoryManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace Tavrin {

LastDirectoryManager::LastDirectoryManager()
{
    const QString path = filePath();
    const bool exists = QFileInfo::exists(path);
    qDebug().noquote() << "LastDirectoryManager path:" << path
                       << (exists ? "(exists)" : "(not found)");
    if (!exists) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        return;
    }
    const QJsonObject root = document.object();
    for (auto member = root.begin(); member != root.end(); ++member) {
        if (member.value().isString() && !member.value().toString().isEmpty()) {
            m_dirs.insert(member.key(), member.value().toString());
        }
    }
}

LastDirectoryManager *LastDirectoryManager::instance()
{
    static LastDirectoryManager manager;
    return &manager;
}

QString LastDirectoryManager::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/last_dirs.json");
}

QString LastDirectoryManager::dir(const QString &key) const
{
    return m_dirs.value(key);
}

void LastDirectoryManager::setDir(const QString &key, const QString &folder)
{
    if (folder.isEmpty()) {
        return;
    }
    m_dirs.insert(key, folder);
    save();
}

void LastDirectoryManager::save() const
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QJsonObject root;
    for (auto entry = m_dirs.cbegin(); entry != m_dirs.cend(); ++entry) {
        root.insert(entry.key(), entry.value());
    }
    // Through a temporary file renamed into place: a crash mid-write keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    file.commit();
}

} // namespace Tavrin
