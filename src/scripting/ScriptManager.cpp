#include "scripting/GuardedRun.h"

#include "scripting/ScriptManager.h"

#include "scripting/ApiVersion.h"
#include "scripting/CommandRegistry.h"
#include "scripting/PythonHost.h"
#include "scripting/PythonRuntime.h"
#include "scripting/QStringCaster.h"
#include "scripting/RunState.h"
#include "scripting/ScriptRunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace py = pybind11;

namespace Tavrin::Scripting {

namespace {

const QString kDisabledKey = QStringLiteral("scripting/disabledPlugins");
const QString kEnabledRepoKey = QStringLiteral("scripting/enabledRepoPlugins");

// (major, minor) of "major[.minor[...]]"; (-1, -1) when not a version.
QPair<int, int> majorMinor(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    bool majorOk = false;
    const int major = parts.value(0).toInt(&majorOk);
    bool minorOk = true;
    const int minor = parts.size() > 1 ? parts.at(1).toInt(&minorOk) : 0;
    const auto isNumber = [](const QString &text) {
        return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    };
    if (!majorOk || !minorOk || !isNumber(parts.value(0)) ||
        (parts.size() > 1 && !isNumber(parts.at(1)))) {
        return {-1, -1};
    }
    return {major, minor};
}

QString manifestText(const QJsonObject &manifest, const char *key)
{
    const QJsonValue value = manifest.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A manifest names a file of its own folder: a relative path without "..", whose resolved
// location (symbolic links followed) is still inside the folder.
bool entryStaysInside(const QString &folder, const QString &entry)
{
    if (entry.isEmpty() || QDir::isAbsolutePath(entry) || entry.startsWith(QLatin1Char('/')) ||
        entry.startsWith(QLatin1Char('\\'))) {
        return false;
    }
    const QStringList parts = entry.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral(".."))) {
        return false;
    }
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString target = QFileInfo(QDir(folder).filePath(entry)).canonicalFilePath();
    if (root.isEmpty() || target.isEmpty()) {
        return true; // missing: reported as not found
    }
    return target.startsWith(root + QLatin1Char('/'));
}

QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

} // namespace

ScriptManager::ScriptManager()
{
    const QString fromEnvironment = qEnvironmentVariable("TAVRIN_SCRIPTS_DIR");
    m_scriptsDir = fromEnvironment.isEmpty() ? roamingProductDir() + QStringLiteral("/scripts")
                                             : QDir::cleanPath(fromEnvironment);
}

ScriptManager *ScriptManager::instance()
{
    static ScriptManager *const manager = new ScriptManager;
    return manager;
}

QString ScriptManager::roamingProductDir()
{
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    return QDir::cleanPath(base + QStringLiteral("/Tavrin Vandrel"));
}

QString ScriptManager::pythonIdentifier(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool keep =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!keep) {
            c = QLatin1Char('_');
        }
    }
    if (out.isEmpty() || (out.at(0) >= QLatin1Char('0') && out.at(0) <= QLatin1Char('9'))) {
        out.prepend(QLatin1Char('_'));
    }
    return out;
}

void ScriptManager::setScriptsDir(const QString &folder)
{
    if (folder != m_scriptsDir) {
        m_scriptsDir = folder;
        m_modulesPathAdded = false;
    }
}

void ScriptManager::setDocumentProvider(std::function<Document *()> provider)
{
    m_documentProvider = std::move(provider);
}

Document *ScriptManager::providedDocument() const
{
    return m_documentProvider ? m_documentProvider() : nullptr;
}

QList<ScriptManager::Command> ScriptManager::commands() const
{
    return commands::list();
}

QString ScriptManager::repoDir() const
{
    // Only a folder set for this session is a repository so far.
    return m_repoOverride.value_or(QString());
}

bool ScriptManager::ensureRuntime()
{
    QString reason;
    if (!initialize(&reason)) {
        post(QStringLiteral("Python could not start: ") + reason, OutputKind::Error);
        return false;
    }
    if (!m_modulesPathAdded) {
        try {
            detail::hostFunction("add_path")(
                QDir::toNativeSeparators(m_scriptsDir + QStringLiteral("/modules")));
            m_modulesPathAdded = true;
        } catch (const std::exception &e) {
            post(QString::fromUtf8(e.what()), OutputKind::Error);
        }
    }
    return true;
}

void ScriptManager::scan()
{
    m_scripts.clear();
    m_plugins.clear();
    const QSettings settings;
    const QStringList disabled = settings.value(kDisabledKey).toStringList();
    const QStringList enabledRepo = settings.value(kEnabledRepoKey).toStringList();

    const QDir folder(m_scriptsDir);
    if (folder.exists()) {
        const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.py")}, QDir::Files,
                                                         QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files) {
            m_scripts.append({file.completeBaseName(), file.absoluteFilePath()});
        }
        const QFileInfoList folders =
            folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &sub : folders) {
            scanPluginFolder(sub.absoluteFilePath(), false, disabled);
        }
    }

    const QString repo = repoDir();
    if (repo.isEmpty()) {
        return;
    }
    QStringList manifestFolders;
    QDirIterator walk(repo + QStringLiteral("/tools"), QDir::Files | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo file(walk.next());
        if (file.fileName().compare(QLatin1String("plugin.json"), Qt::CaseInsensitive) == 0) {
            manifestFolders.append(file.absolutePath());
        }
    }
    std::sort(
        manifestFolders.begin(), manifestFolders.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString lastAccepted;
    for (const QString &plugin : std::as_const(manifestFolders)) {
        if (!lastAccepted.isEmpty() && plugin.startsWith(lastAccepted + QLatin1Char('/'))) {
            continue; // inside a plugin
        }
        lastAccepted = plugin;
        scanPluginFolder(plugin, true, enabledRepo);
    }
}

void ScriptManager::scanPluginFolder(const QString &folder, bool fromRepo, const QStringList &list)
{
    const QString manifestPath = QDir(folder).filePath(QStringLiteral("plugin.json"));
    if (!QFileInfo(manifestPath).isFile()) {
        return;
    }
    const QString folderName = QFileInfo(folder).fileName();
    const QString id = pythonIdentifier(folderName);
    for (const PluginEntry &listed : std::as_const(m_plugins)) {
        if (listed.id == id) {
            post(QStringLiteral("Plugin %1 skipped: %2 already uses the name %3")
                     .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(listed.folder),
                          id),
                 OutputKind::Info);
            return;
        }
    }
    PluginEntry plugin;
    plugin.id = id;
    plugin.folder = folder;
    plugin.fromRepo = fromRepo;
    plugin.name = folderName;
    plugin.entry = QStringLiteral("__init__.py");

    QFile file(manifestPath);
    QJsonObject manifest;
    bool valid = false;
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
        valid = json.isObject();
        manifest = json.object();
    }
    if (!valid) {
        plugin.error = QStringLiteral("plugin.json is not a valid JSON object");
    } else {
        if (const QString name = manifestText(manifest, "name"); !name.isEmpty()) {
            plugin.name = name;
        }
        plugin.version = manifestText(manifest, "version");
        plugin.description = manifestText(manifest, "description");
        if (manifest.value(QLatin1String("entry")).isString()) {
            plugin.entry = manifest.value(QLatin1String("entry")).toString();
        }
        const QString api = manifestText(manifest, "tavrin_api");
        if (!api.isEmpty()) {
            const QPair<int, int> needed = majorMinor(api);
            const QPair<int, int> ours = majorMinor(QString::fromLatin1(API_VERSION));
            if (needed.first < 0) {
                plugin.error = QStringLiteral("tavrin_api \"%1\" is not a version").arg(api);
            } else if (needed.first != ours.first || ours.second < needed.second) {
                plugin.error = QStringLiteral("needs tavrin API %1, this app has %2")
                                   .arg(api, QString::fromLatin1(API_VERSION));
            }
        }
        if (plugin.error.isEmpty()) {
            if (!entryStaysInside(folder, plugin.entry)) {
                plugin.error =
                    QStringLiteral("entry %1 is outside the plugin folder").arg(plugin.entry);
            } else if (!QFileInfo(QDir(folder).filePath(plugin.entry)).isFile()) {
                plugin.error = QStringLiteral("entry file %1 not found").arg(plugin.entry);
            }
        }
    }
    plugin.enabled = fromRepo ? list.contains(id) : !list.contains(id);
    m_plugins.append(plugin);
}

void ScriptManager::post(const QString &text, OutputKind kind)
{
    if (text.isEmpty()) {
        return;
    }
    m_outputLog.append({text, kind});
    if (m_outputLog.size() > kOutputLogLimit) {
        m_outputLog.remove(0, m_outputLog.size() - kOutputLogLimit);
    }
    Q_EMIT output(text, kind);
}

void ScriptManager::loadPlugin(PluginEntry &plugin)
{
    if (plugin.loaded || !plugin.enabled) {
        return;
    }
    if (!plugin.error.isEmpty()) {
        post(QStringLiteral("Plugin %1 skipped: %2").arg(plugin.name, plugin.error),
             OutputKind::Error);
        return;
    }
    if (!ensureRuntime()) {
        return;
    }
    m_pluginBeingLoaded = plugin.id;
    RunOptions options;
    options.filename = QDir(plugin.folder).filePath(plugin.entry);
    const QString id = plugin.id;
    const QString folder = QDir::toNativeSeparators(plugin.folder);
    const QString entry = plugin.entry;
    const ScriptResult result = detail::runGuarded(nullptr, options, [&](py::dict &) {
        detail::hostFunction("load_plugin")(id, folder, entry);
    });
    m_pluginBeingLoaded.clear();
    plugin.loaded = result.ok;
    QString message;
    if (!result.ok) {
        plugin.error = result.error;
        commands::removeOwnedBy(plugin.id);
        message = QStringLiteral("Plugin %1 failed to load").arg(plugin.name);
    } else {
        message = QStringLiteral("Loaded plugin %1").arg(plugin.name);
    }
    post(message, OutputKind::Info);
    post(result.output, OutputKind::Output);
    if (!result.ok) {
        post(result.error, OutputKind::Error);
    }
}

void ScriptManager::unloadPlugin(PluginEntry &plugin)
{
    if (!plugin.loaded) {
        return;
    }
    const QString id = plugin.id;
    const ScriptResult result = detail::runGuarded(
        nullptr, RunOptions(), [&](py::dict &) { detail::hostFunction("unload_plugin")(id); });
    plugin.loaded = false;
    commands::removeOwnedBy(plugin.id);
    if (!result.ok || !result.output.isEmpty()) {
        post(QStringLiteral("Unloaded plugin %1").arg(plugin.name), OutputKind::Info);
        post(result.output, OutputKind::Output);
        if (!result.ok) {
            post(result.error, OutputKind::Error);
        }
    }
}

void ScriptManager::unloadAll()
{
    for (PluginEntry &plugin : m_plugins) {
        unloadPlugin(plugin);
    }
    commands::releaseAll();
}

void ScriptManager::loadAllPlugins()
{
    for (PluginEntry &plugin : m_plugins) {
        loadPlugin(plugin);
    }
}

void ScriptManager::startup()
{
    QDir().mkpath(m_scriptsDir + QStringLiteral("/modules"));
    scan();
    loadAllPlugins();
    Q_EMIT changed();
}

void ScriptManager::reloadAround(const std::function<void()> &fn)
{
    if (detail::g_running) {
        return;
    }
    unloadAll();
    if (fn) {
        fn();
    }
    scan();
    loadAllPlugins();
    post(QStringLiteral("Scripts reloaded: %1 script(s), %2 plugin(s).")
             .arg(m_scripts.size())
             .arg(m_plugins.size()),
         OutputKind::Info);
    Q_EMIT changed();
}

void ScriptManager::setPluginEnabled(const QString &id, bool on)
{
    const auto it = std::find_if(m_plugins.begin(), m_plugins.end(),
                                 [&id](const PluginEntry &p) { return p.id == id; });
    const bool fromRepo = it != m_plugins.end() && it->fromRepo;
    const QString key = fromRepo ? kEnabledRepoKey : kDisabledKey;
    QSettings settings;
    QStringList listed = settings.value(key).toStringList();
    listed.removeAll(id);
    if (fromRepo == on) {
        listed.append(id);
    }
    settings.setValue(key, listed);
    if (it != m_plugins.end()) {
        it->enabled = on;
        if (on) {
            loadPlugin(*it);
        } else {
            unloadPlugin(*it);
        }
    }
    Q_EMIT changed();
}

void ScriptManager::shutdown()
{
    if (isInitialized()) {
        unloadAll();
    }
    commands::releaseAll();
    m_plugins.clear();
}

ScriptResult ScriptManager::runScriptFile(const QString &path)
{
    ScriptResult result;
    const QString runLine = QStringLiteral("Run %1").arg(baseName(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read %1").arg(path);
        post(runLine, OutputKind::Info);
        post(result.error, OutputKind::Error);
        return result;
    }
    Document *document = providedDocument();
    if (!document) {
        result.error = QStringLiteral("No document is open.");
        post(runLine, OutputKind::Info);
        post(result.error, OutputKind::Error);
        return result;
    }
    if (!ensureRuntime()) {
        result.error = QStringLiteral("Python could not start.");
        return result;
    }
    RunOptions options;
    options.label = QStringLiteral("Script: %1").arg(baseName(path));
    options.filename = QFileInfo(path).absoluteFilePath();
    result = runScript(document, QString::fromUtf8(file.readAll()), options);
    post(runLine, OutputKind::Info);
    post(result.output, OutputKind::Output);
    if (!result.ok) {
        post(result.error, OutputKind::Error);
    }
    return result;
}

ScriptResult ScriptManager::runCommand(const QString &id)
{
    ScriptResult result;
    const QList<Command> listed = commands();
    const auto command = std::find_if(listed.cbegin(), listed.cend(),
                                      [&id](const Command &c) { return c.id == id; });
    if (command == listed.cend()) {
        result.error = QStringLiteral("Unknown command %1").arg(id);
        post(result.error, OutputKind::Error);
        return result;
    }
    Document *document = providedDocument();
    if (!document) {
        result.error = QStringLiteral("No document is open.");
        post(result.error, OutputKind::Error);
        return result;
    }
    RunOptions options;
    options.label = command->label;
    result = detail::runGuarded(document, options, [&id](py::dict &) {
        const py::object fn = commands::callable(id);
        if (fn.is_none()) {
            throw std::runtime_error("the command was removed while it ran");
        }
        fn();
    });
    post(command->label, OutputKind::Info);
    post(result.output, OutputKind::Output);
    if (!result.ok) {
        post(result.error, OutputKind::Error);
    }
    return result;
}

ScriptResult ScriptManager::runConsole(const QString &source)
{
    ScriptResult result;
    Document *document = providedDocument();
    if (!document) {
        result.error = QStringLiteral("No document is open.");
        post(result.error, OutputKind::Error);
        return result;
    }
    if (!ensureRuntime()) {
        result.error = QStringLiteral("Python could not start.");
        return result;
    }
    post(source, OutputKind::Input);
    RunOptions options;
    options.label = QStringLiteral("Python console");
    options.filename = QStringLiteral("<console>");
    options.namespaceKey = QStringLiteral("console");
    options.echo = true;
    result = runScript(document, source, options);
    post(result.output, OutputKind::Output);
    if (!result.ok) {
        post(result.error, OutputKind::Error);
    }
    return result;
}

} // namespace Tavrin::Scripting

#include "moc_ScriptManager.cpp"
