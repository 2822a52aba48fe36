#include "gui/settings/ToolLayoutConfig.h"

#include "gui/settings/AppConfig.h"
#include "tools/drawing/Tool.h"
#include "tools/drawing/ToolSet.h"

#include <QSettings>

#include <algorithm>

namespace Tavrin {

namespace {

const char *const k_dataTagsMigration = "datatags-to-paperwork";
const char *const k_dataTagsIcon = ":/icons/tools/drawing/DataTags.svg";

} // namespace

ToolLayoutConfig &ToolLayoutConfig::instance()
{
    static ToolLayoutConfig config;
    return config;
}

ToolLayoutConfig::ToolLayoutConfig()
{
    load();
}

QString ToolLayoutConfig::toolKey(const Tool *tool)
{
    if (!tool) {
        return QString();
    }
    return tool->layoutKey().isEmpty() ? tool->iconPath() : tool->layoutKey();
}

void ToolLayoutConfig::load()
{
    QStringList migrated;
    bool migratedNow = false;
    {
        QSettings s(AppConfig::configFilePath(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("ToolLayout"));
        const QStringList removed = s.value(QStringLiteral("removed")).toStringList();
        m_removed = QSet<QString>(removed.begin(), removed.end());
        m_order.clear();
        s.beginGroup(QStringLiteral("Order"));
        for (const QString &setName : s.childKeys()) {
            const QStringList keys = s.value(setName).toStringList();
            if (!keys.isEmpty()) {
                m_order.insert(setName, keys);
            }
        }
        s.endGroup();
        migrated = s.value(QStringLiteral("migrated")).toStringList();
        if (!migrated.contains(QLatin1String(k_dataTagsMigration))) {
            // Data tags moved to the Paperwork workbench; drop them from saved Drawing orders.
            auto drawing = m_order.find(QStringLiteral("Drawing"));
            if (drawing != m_order.end()) {
                drawing->removeAll(QLatin1String(k_dataTagsIcon));
            }
            migrated.append(QLatin1String(k_dataTagsMigration));
            migratedNow = true;
        }
        s.endGroup();
    }
    if (migratedNow) {
        save();
        QSettings s(AppConfig::configFilePath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("ToolLayout/migrated"), migrated);
    }
}

void ToolLayoutConfig::save() const
{
    QSettings s(AppConfig::configFilePath(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("ToolLayout"));
    QStringList removed(m_removed.begin(), m_removed.end());
    std::sort(removed.begin(), removed.end());
    s.setValue(QStringLiteral("removed"), removed);
    s.remove(QStringLiteral("Order"));
    s.beginGroup(QStringLiteral("Order"));
    for (auto it = m_order.cbegin(); it != m_order.cend(); ++it) {
        s.setValue(it.key(), it.value());
    }
    s.endGroup();
    s.endGroup();
}

void ToolLayoutConfig::setRegistry(const QList<ToolSet *> &sets)
{
    m_tools.clear();
    m_toolSetOf.clear();
    m_defaults.clear();
    for (ToolSet *set : sets) {
        if (!set) {
            continue;
        }
        QStringList keys;
        for (Tool *tool : set->tools()) {
            const QString key = toolKey(tool);
            if (key.isEmpty()) {
                continue;
            }
            m_tools.insert(key, tool);
            m_toolSetOf.insert(key, set->name());
            keys.append(key);
        }
        m_defaults.insert(set->name(), keys);
    }
    emit changed();
}

bool ToolLayoutConfig::inAnyOrder(const QString &key, const QString &exceptSet) const
{
    for (auto it = m_order.cbegin(); it != m_order.cend(); ++it) {
        if (it.key() != exceptSet && it.value().contains(key)) {
            return true;
        }
    }
    return false;
}

QStringList ToolLayoutConfig::displayKeys(const QString &setName) const
{
    const QStringList defaults = m_defaults.value(setName);
    QStringList result;
    const auto saved = m_order.constFind(setName);
    if (saved != m_order.cend()) {
        for (const QString &key : *saved) {
            if (!m_removed.contains(key)) {
                result.append(key);
            }
        }
        for (const QString &key : defaults) {
            if (!m_removed.contains(key) && !inAnyOrder(key) && !result.contains(key)) {
                result.append(key);
            }
        }
        return result;
    }
    for (const QString &key : defaults) {
        if (!m_removed.contains(key) && !inAnyOrder(key, setName)) {
            result.append(key);
        }
    }
    return result;
}

QList<Tool *> ToolLayoutConfig::displayTools(const QString &setName) const
{
    QList<Tool *> tools;
    for (const QString &key : displayKeys(setName)) {
        if (Tool *tool = m_tools.value(key)) {
            tools.append(tool);
        }
    }
    return tools;
}

void ToolLayoutConfig::materialize(const QString &setName)
{
    if (!m_order.contains(setName)) {
        m_order.insert(setName, displayKeys(setName));
    }
}

void ToolLayoutConfig::reorder(const QString &setName, const QStringList &keys)
{
    m_order.insert(setName, keys);
    save();
    emit changed();
}

void ToolLayoutConfig::moveToFront(const QString &setName, const QString &key)
{
    QStringList keys = displayKeys(setName);
    keys.removeAll(key);
    keys.prepend(key);
    reorder(setName, keys);
}

void ToolLayoutConfig::moveToBack(const QString &setName, const QString &key)
{
    QStringList keys = displayKeys(setName);
    keys.removeAll(key);
    keys.append(key);
    reorder(setName, keys);
}

void ToolLayoutConfig::removeTool(const QString &key)
{
    m_removed.insert(key);
    for (QStringList &keys : m_order) {
        keys.removeAll(key);
    }
    save();
    emit changed();
}

void ToolLayoutConfig::moveToSet(const QString &setName, const QString &key, int index)
{
    m_removed.remove(key);
    QString current;
    for (auto it = m_order.cbegin(); it != m_order.cend(); ++it) {
        if (it.value().contains(key)) {
            current = it.key();
            break;
        }
    }
    if (current.isEmpty()) {
        current = m_toolSetOf.value(key);
    }
    if (!current.isEmpty() && current != setName) {
        materialize(current);
        m_order[current].removeAll(key);
    }
    materialize(setName);
    QStringList &target = m_order[setName];
    target.removeAll(key);
    target.insert(std::clamp(index, 0, int(target.size())), key);
    save();
    emit changed();
}

void ToolLayoutConfig::resetAll()
{
    m_order.clear();
    m_removed.clear();
    save();
    emit changed();
}

} // namespace Tavrin

#include "moc_ToolLayoutConfig.cpp"
