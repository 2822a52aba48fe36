#pragma once

#include <QHash>
#include <QJsonObject>
#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace Tavrin {

// Stored as int; the ids are "qwerty", "qwertz" and "azerty".
enum class KeyboardLayout : int { Qwerty = 0, Qwertz = 1, Azerty = 2 };

// The process-wide shortcut table: binding name (a tool's or action's English name) to its key
// sequences. Built from the defaults of the active keyboard layout overlaid with the names the
// user owns in keybindings.json, a hand-edited file that also records which bindings are the
// user's, so a later change of layout moves only the shortcuts the user never touched. A user
// binding wins over a default that uses the same key: the default loses that key. Consumers
// only read; nothing is announced, they read when they build their texts. GUI thread only.
class KeybindingsManager
{
public:
    using Table = QHash<QString, QList<QKeySequence>>;

    struct Category
    {
        QString name;
        QList<QPair<QString, QList<QKeySequence>>> entries;
    };
    struct LayoutOverride
    {
        KeyboardLayout layout;
        const char *name;
        QList<QKeySequence> keys;
    };

    static KeybindingsManager *instance();

    QList<QKeySequence> shortcutsFor(const QString &name) const;
    // Rebuilds the table from the active layout's defaults and the file, and brings the file
    // up to date (stamp, owned names, untouched entries after a layout change).
    void reload();

    static void setActiveLayout(KeyboardLayout layout);
    static KeyboardLayout activeLayout();

    static Table defaultBindings(KeyboardLayout layout);
    static QList<Category> layoutDefaults(KeyboardLayout layout);
    static QString layoutId(KeyboardLayout layout);
    static bool layoutFromId(const QString &text, KeyboardLayout *layout = nullptr);
    static KeyboardLayout layoutForLanguage(const QString &localeName);
    static QString layoutLanguage(const QString &preferred, const QString &fallback);
    static QString systemLanguage();
    static KeyboardLayout automaticLayout(const QString &preferredLanguage);
    // The layout start-up applies: the stored id when it reads, else the automatic one for
    // the preferred language (the Interface "keyboardLayout" and "language" settings).
    static KeyboardLayout startupLayout(const QString &storedLayoutId,
                                        const QString &preferredLanguage);

    static QString filePath();

    static QSet<QString> ownedNames(const QJsonObject &root);
    static QList<QKeySequence> parseSequences(const QJsonValue &value);
    static KeyboardLayout stampOf(const QJsonObject &root);

private:
    KeybindingsManager();

    bool overlayUserFile(const QString &path);
    static void writeFresh(const QString &path);

    Table m_table;
};

} // namespace Tavrin
