#pragma once

#include "scripting/ScriptResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Tavrin {
class Document;
}

namespace Tavrin::Scripting {

// The one object through which the scripting surfaces (Scripts menu, console, repository
// dialog, command-line self-tests) reach user scripts and plugins: the scripts folder with its
// loose scripts and plugin folders, which plugins are enabled and loaded, the commands they
// register and the output log the console shows. Python starts only when something needs it;
// every run goes through the guarded runner. GUI thread only.
class ScriptManager : public QObject
{
    Q_OBJECT

public:
    enum class OutputKind { Output = 0, Error = 1, Info = 2, Input = 3 };
    Q_ENUM(OutputKind)

    struct OutputLine
    {
        QString text;
        OutputKind kind = OutputKind::Output;
    };

    struct ScriptEntry
    {
        QString name; // the file name without its last suffix
        QString path; // absolute
    };

    struct PluginEntry
    {
        QString id;   // the folder's own name as a Python identifier
        QString name; // display name
        QString version;
        QString description;
        QString folder; // absolute
        QString entry;  // relative to the folder
        bool enabled = false;
        bool loaded = false;
        bool fromRepo = false;
        QString error; // why it cannot be loaded; empty when it can
    };

    struct Command
    {
        QString id;
        QString label;
        QString owner; // the plugin that registered it; empty outside plugin loads
    };

    static constexpr int kOutputLogLimit = 500;

    static ScriptManager *instance();

    void setDocumentProvider(std::function<Document *()> provider);
    QString scriptsDir() const { return m_scriptsDir; }
    // Another folder's "modules" subfolder goes on the import path at the next ensureRuntime.
    void setScriptsDir(const QString &folder);
    const QList<ScriptEntry> &scripts() const { return m_scripts; }
    const QList<PluginEntry> &plugins() const { return m_plugins; }
    const QList<OutputLine> &outputLog() const { return m_outputLog; }
    QString currentPluginId() const { return m_pluginBeingLoaded; }
    QList<Command> commands() const;

    // The scripts repository folder plugins are also found in; empty when there is none.
    QString repoDir() const;
    void setRepoOverride(const std::optional<QString> &folder) { m_repoOverride = folder; }

    bool ensureRuntime();
    void scan();
    void scanPluginFolder(const QString &folder, bool fromRepo, const QStringList &list);

    void post(const QString &text, OutputKind kind);
    void loadPlugin(PluginEntry &plugin);
    void unloadPlugin(PluginEntry &plugin);
    void unloadAll();
    void startup();
    void reloadAround(const std::function<void()> &fn);
    void setPluginEnabled(const QString &id, bool on);
    void shutdown();

    ScriptResult runScriptFile(const QString &path);
    ScriptResult runCommand(const QString &id);
    ScriptResult runConsole(const QString &source);

    // Every character other than an ASCII letter, digit or "_" becomes "_"; "_" leads a result
    // that is empty or starts with a digit.
    static QString pythonIdentifier(const QString &text);
    // The per-user folder of the program's roaming data.
    static QString roamingProductDir();

Q_SIGNALS:
    void output(const QString &text, Tavrin::Scripting::ScriptManager::OutputKind kind);
    void changed();

private:
    ScriptManager();
    void loadAllPlugins();
    Document *providedDocument() const;

    QString m_scriptsDir;
    std::function<Document *()> m_documentProvider;
    QList<ScriptEntry> m_scripts;
    QList<PluginEntry> m_plugins;
    QList<OutputLine> m_outputLog;
    QString m_pluginBeingLoaded;
    bool m_modulesPathAdded = false;
    std::optional<QString> m_repoOverride;
};

} // namespace Tavrin::Scripting
