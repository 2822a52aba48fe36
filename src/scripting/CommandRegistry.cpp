#include "scripting/CommandRegistry.h"

#include <map>

namespace py = pybind11;

namespace Tavrin::Scripting::commands {

namespace {

// One registered command: the menu text as registered, the plugin whose load registered it
// (empty outside plugin loads) and the Python callable the command runs.
struct CommandRecord
{
    QString label;
    QString owner;
    pybind11::object fn;
};

// QString's operator< compares UTF-16 code units, letter case counting. Never destroyed with
// the process's statics: it holds Python references, released only while Python runs.
std::map<QString, CommandRecord> *g_commands = nullptr;

} // namespace

QString add(const QString &label, py::object fn)
{
    ScriptManager *manager = ScriptManager::instance();
    const QString owner = manager->currentPluginId();
    const QString id = (owner.isEmpty() ? QStringLiteral("session") : owner) + QLatin1Char('.') +
                       ScriptManager::pythonIdentifier(label);
    if (!g_commands) {
        g_commands = new std::map<QString, CommandRecord>;
    }
    (*g_commands)[id] = CommandRecord{label, owner, std::move(fn)};
    Q_EMIT manager->changed();
    return id;
}

bool remove(const QString &id)
{
    if (!g_commands || g_commands->erase(id) == 0) {
        return false;
    }
    Q_EMIT ScriptManager::instance()->changed();
    return true;
}

void removeOwnedBy(const QString &owner)
{
    if (!g_commands) {
        return;
    }
    std::erase_if(*g_commands, [&owner](const auto &item) { return item.second.owner == owner; });
}

QList<ScriptManager::Command> list()
{
    QList<ScriptManager::Command> out;
    if (g_commands) {
        for (const auto &[id, record] : *g_commands) {
            out.append({id, record.label, record.owner});
        }
    }
    return out;
}

py::object callable(const QString &id)
{
    if (g_commands) {
        const auto it = g_commands->find(id);
        if (it != g_commands->end()) {
            return it->second.fn;
        }
    }
    return py::none();
}

bool contains(const QString &id)
{
    return g_commands && g_commands->count(id) > 0;
}

void releaseAll()
{
    delete g_commands;
    g_commands = nullptr;
}

} // namespace Tavrin::Scripting::commands
