#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace Tavrin {

class Tool;
class ToolSet;

// The user's arrangement of the tool palettes, kept as a layer over the tool sets the current
// workbench registers: per set an optional saved order of tool keys, plus one set of hidden keys.
// Saved orders and hidden keys outlive registry changes; only the registry is forgotten. Stored
// in group "ToolLayout" of config.ini at every change.
class ToolLayoutConfig : public QObject
{
    Q_OBJECT

public:
    static ToolLayoutConfig &instance();

    // A tool's identity in layouts: its layout key when it has one, else its icon path.
    static QString toolKey(const Tool *tool);

    void load();
    void save() const;

    void setRegistry(const QList<ToolSet *> &sets);

    QStringList displayKeys(const QString &setName) const;
    QList<Tool *> displayTools(const QString &setName) const;

    void materialize(const QString &setName);
    void reorder(const QString &setName, const QStringList &keys);
    void moveToFront(const QString &setName, const QString &key);
    void moveToBack(const QString &setName, const QString &key);
    void removeTool(const QString &key);
    void moveToSet(const QString &setName, const QString &key, int index);
    void resetAll();

signals:
    void changed();

private:
    ToolLayoutConfig();
    bool inAnyOrder(const QString &key, const QString &exceptSet = QString()) const;

    QHash<QString, Tool *> m_tools;
    QHash<QString, QString> m_toolSetOf;
    QHash<QString, QStringList> m_defaults;
    QMap<QString, QStringList> m_order;
    QSet<QString> m_removed;
};

} // namespace Tavrin
