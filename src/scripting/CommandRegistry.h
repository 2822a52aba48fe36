#pragma once

// Python headers first: Qt's keywords clash with them.
#include <pybind11/pybind11.h>

#include "scripting/ScriptManager.h"

#include <QList>
#include <QString>

namespace Tavrin::Scripting::commands {

// The process-wide registry of the commands scripts and plugins add to the Scripts menu,
// ordered by id. Holds Python references, so it is released before the interpreter ends.

// Registers under owner (the plugin being loaded, else "session") + "." + the label as a Python
// identifier, replacing a command with that id; tells the script manager; returns the id.
QString add(const QString &label, pybind11::object fn);
// True (and the script manager told) when a command with that id existed and was removed.
bool remove(const QString &id);
// Removes the commands owned by that plugin; quiet.
void removeOwnedBy(const QString &owner);
// The registered commands in id order.
QList<ScriptManager::Command> list();
// The callable of the command with that id, or None.
pybind11::object callable(const QString &id);
bool contains(const QString &id);
// Deletes the registry and every Python reference in it; quiet.
void releaseAll();

} // namespace Tavrin::Scripting::commands
