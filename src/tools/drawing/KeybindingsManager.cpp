#include "tools/drawing/KeybindingsManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace Tavrin {

namespace {

KeyboardLayout s_activeLayout = KeyboardLayout::Qwerty;
KeybindingsManager *s_manager = nullptr;

QList<QKeySequence> keys(std::initializer_list<QKeyCombination> combinations)
{
    QList<QKeySequence> list;
    for (const QKeyCombination &combination : combinations) {
        list.append(QKeySequence(combination));
    }
    return list;
}

const QList<KeybindingsManager::Category> &builtInCategories()
{
    using P = QPair<QString, QList<QKeySequence>>;
    static const QList<KeybindingsManager::Category> categories{
        {QStringLiteral("Tools"),
         {
             P{QStringLiteral("Select"), keys({Qt::Key_Escape, Qt::Key_Q})},
             P{QStringLiteral("Move"), keys({Qt::Key_W})},
             P{QStringLiteral("Rotate"), keys({Qt::Key_E})},
             P{QStringLiteral("Scale"), keys({Qt::Key_R})},
             P{QStringLiteral("Line"), keys({Qt::Key_L})},
             P{QStringLiteral("Rectangle"), keys({Qt::Key_B})},
             P{QStringLiteral("Circle"), keys({Qt::Key_C})},
             P{QStringLiteral("Arc"), keys({Qt::Key_A})},
             P{QStringLiteral("Polyline"), keys({Qt::Key_P})},
             P{QStringLiteral("Freehand"), keys({Qt::Key_F})},
             P{QStringLiteral("Text"), keys({Qt::Key_T})},
         }},
        {QStringLiteral("Actions"),
         {
             P{QStringLiteral("Group"), keys({Qt::CTRL | Qt::Key_G})},
             P{QStringLiteral("Ungroup"), keys({Qt::SHIFT | Qt::Key_G})},
             P{QStringLiteral("Bring to Front"), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_F})},
             P{QStringLiteral("Bring Forward"), keys({Qt::CTRL | Qt::Key_F})},
             P{QStringLiteral("Send Backward"), keys({Qt::CTRL | Qt::Key_B})},
             P{QStringLiteral("Send to Back"), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_B})},
         }},
    };
    return categories;
}

const QList<KeybindingsManager::LayoutOverride> &layoutOverrides()
{
    static const QList<KeybindingsManager::LayoutOverride> overrides{
        {KeyboardLayout::Azerty, "Select", keys({Qt::Key_Escape, Qt::Key_A})},
        {KeyboardLayout::Azerty, "Move", keys({Qt::Key_Z})},
        {KeyboardLayout::Azerty, "Arc", keys({Qt::Key_Q})},
    };
    return overrides;
}

QString portable(const QKeySequence &sequence)
{
    return sequence.toString(QKeySequence::PortableText);
}

QJsonArray toJson(const QList<QKeySequence> &sequences)
{
    QJsonArray array;
    for (const QKeySequence &sequence : sequences) {
        array.append(portable(sequence));
    }
    return array;
}

// Written through a temporary file and renamed into place, so a crash mid-write leaves the
// user's previous file intact.
void writeJson(const QString &path, const QJsonObject &root)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    file.commit();
}

QString languagePart(const QString &tag)
{
    QString text = tag;
    text.replace(u'-', u'_');
    return text.section(u'_', 0, 0).toLower();
}

} // namespace

KeybindingsManager::KeybindingsManager()
{
    s_manager = this;
    reload();
}

KeybindingsManager *KeybindingsManager::instance()
{
    static KeybindingsManager manager;
    return &manager;
}

QList<QKeySequence> KeybindingsManager::shortcutsFor(const QString &name) const
{
    return m_table.value(name);
}

void KeybindingsManager::setActiveLayout(KeyboardLayout layout)
{
    if (layout == s_activeLayout) {
        return;
    }
    s_activeLayout = layout;
    if (s_manager) {
        s_manager->reload();
    }
}

KeyboardLayout KeybindingsManager::activeLayout()
{
    return s_activeLayout;
}

QList<KeybindingsManager::Category> KeybindingsManager::layoutDefaults(KeyboardLayout layout)
{
    QList<Category> categories = builtInCategories();
    for (const LayoutOverride &override : layoutOverrides()) {
        if (override.layout != layout) {
            continue;
        }
        const QString name = QLatin1String(override.name);
        for (Category &category : categories) {
            for (auto &entry : category.entries) {
                if (entry.first == name) {
                    entry.second = override.keys;
                }
            }
        }
    }
    return categories;
}

KeybindingsManager::Table KeybindingsManager::defaultBindings(KeyboardLayout layout)
{
    Table table;
    for (const Category &category : layoutDefaults(layout)) {
        for (const auto &entry : category.entries) {
            table.insert(entry.first, entry.second);
        }
    }
    return table;
}

QString KeybindingsManager::layoutId(KeyboardLayout layout)
{
    switch (layout) {
    case KeyboardLayout::Qwertz:
        return QStringLiteral("qwertz");
    case KeyboardLayout::Azerty:
        return QStringLiteral("azerty");
    case KeyboardLayout::Qwerty:
        break;
    }
    return QStringLiteral("qwerty");
}

bool KeybindingsManager::layoutFromId(const QString &text, KeyboardLayout *layout)
{
    const QString id = text.trimmed().toLower();
    for (KeyboardLayout candidate :
         {KeyboardLayout::Qwerty, KeyboardLayout::Qwertz, KeyboardLayout::Azerty}) {
        if (id == layoutId(candidate)) {
            if (layout) {
                *layout = candidate;
            }
            return true;
        }
    }
    return false;
}

KeyboardLayout KeybindingsManager::layoutForLanguage(const QString &localeName)
{
    QString name = localeName.trimmed();
    name.replace(u'-', u'_');
    const QString language = name.section(u'_', 0, 0).toLower();
    const QString region = name.section(u'_', 1, 1).toUpper();
    if (language == u"fr") {
        if (region == u"CA") {
            return KeyboardLayout::Qwerty;
        }
        if (region == u"CH") {
            return KeyboardLayout::Qwertz;
        }
        return KeyboardLayout::Azerty;
    }
    static const QStringList qwertzLanguages{QStringLiteral("de"), QStringLiteral("cs"),
                                             QStringLiteral("sk"), QStringLiteral("hu"),
                                             QStringLiteral("hr"), QStringLiteral("sl")};
    if (qwertzLanguages.contains(language)) {
        return KeyboardLayout::Qwertz;
    }
    return KeyboardLayout::Qwerty;
}

QString KeybindingsManager::layoutLanguage(const QString &preferred, const QString &fallback)
{
    const QString p = preferred.trimmed();
    if (p.isEmpty()) {
        return fallback;
    }
    // A bare language that the system's tag shares keeps the system's region.
    const QString language = languagePart(p);
    if (language == p.toLower() && language == languagePart(fallback)) {
        return fallback;
    }
    return p;
}

QString KeybindingsManager::systemLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty()) {
        QString tag = languages.first();
        tag.replace(u'_', u'-');
        return tag;
    }
    return QLocale::system().name();
}

KeyboardLayout KeybindingsManager::automaticLayout(const QString &preferredLanguage)
{
    return layoutForLanguage(layoutLanguage(preferredLanguage, systemLanguage()));
}

KeyboardLayout KeybindingsManager::startupLayout(const QString &storedLayoutId,
                                                 const QString &preferredLanguage)
{
    KeyboardLayout layout = KeyboardLayout::Qwerty;
    if (layoutFromId(storedLayoutId, &layout)) {
        return layout;
    }
    return automaticLayout(preferredLanguage);
}

QString KeybindingsManager::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/keybindings.json");
}

QList<QKeySequence> KeybindingsManager::parseSequences(const QJsonValue &value)
{
    QList<QKeySequence> sequences;
    auto take = [&sequences](const QJsonValue &element) {
        if (element.isString() && !element.toString().isEmpty()) {
            sequences.append(
                QKeySequence::fromString(element.toString(), QKeySequence::PortableText));
        }
    };
    if (value.isString()) {
        take(value);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            take(element);
        }
    }
    return sequences;
}

KeyboardLayout KeybindingsManager::stampOf(const QJsonObject &root)
{
    KeyboardLayout layout = KeyboardLayout::Qwerty;
    if (!layoutFromId(root.value(QStringLiteral("DefaultsLayout")).toString(), &layout)) {
        return KeyboardLayout::Qwerty;
    }
    return layout;
}

QSet<QString> KeybindingsManager::ownedNames(const QJsonObject &root)
{
    const Table stampDefaults = defaultBindings(stampOf(root));
    QSet<QString> customised;
    for (const QJsonValue &name : root.value(QStringLiteral("Customised")).toArray()) {
        if (name.isString()) {
            customised.insert(name.toString());
        }
    }
    QSet<QString> owned;
    for (auto category = root.begin(); category != root.end(); ++category) {
        if (!category.value().isObject()) {
            continue;
        }
        const QJsonObject entries = category.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            const QString &name = entry.key();
            const auto stampDefault = stampDefaults.constFind(name);
            if (customised.contains(name) || stampDefault == stampDefaults.constEnd() ||
                parseSequences(entry.value()) != stampDefault.value()) {
                owned.insert(name);
            }
        }
    }
    return owned;
}

void KeybindingsManager::reload()
{
    const KeyboardLayout layout = s_activeLayout;
    m_table = defaultBindings(layout);
    const QString path = filePath();
    const bool exists = QFileInfo::exists(path);
    qDebug().noquote() << "KeybindingsManager path:" << path
                       << (exists ? "(exists)" : "(not found)") << "layout:" << layoutId(layout);
    if (exists) {
        overlayUserFile(path);
    } else {
        writeFresh(path);
    }
}

bool KeybindingsManager::overlayUserFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    if (!document.isObject()) {
        // A broken hand edit is left for the user to mend, never overwritten.
        return false;
    }
    const QJsonObject root = document.object();
    const KeyboardLayout layout = s_activeLayout;
    Table merged = defaultBindings(layout);
    const QSet<QString> owned = ownedNames(root);

    Table user;
    for (auto category = root.begin(); category != root.end(); ++category) {
        if (!category.value().isObject()) {
            continue;
        }
        const QJsonObject entries = category.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (owned.contains(entry.key())) {
                user.insert(entry.key(), parseSequences(entry.value()));
            }
        }
    }

    QHash<QString, QString> taken;
    for (auto entry = user.cbegin(); entry != user.cend(); ++entry) {
        for (const QKeySequence &sequence : entry.value()) {
            taken.insert(portable(sequence), entry.key());
        }
    }

    QStringList dropped;
    for (auto entry = merged.begin(); entry != merged.end();) {
        if (user.contains(entry.key())) {
            ++entry;
            continue;
        }
        QList<QKeySequence> kept;
        for (const QKeySequence &sequence : std::as_const(entry.value())) {
            const QString text = portable(sequence);
            const auto holder = taken.constFind(text);
            if (holder == taken.constEnd()) {
                kept.append(sequence);
            } else {
                dropped.append(QStringLiteral("%1 (default of %2, bound to %3)")
                                   .arg(text, entry.key(), holder.value()));
            }
        }
        if (kept.isEmpty()) {
            entry = merged.erase(entry);
        } else {
            entry.value() = kept;
            ++entry;
        }
    }
    for (auto entry = user.cbegin(); entry != user.cend(); ++entry) {
        if (entry.value().isEmpty()) {
            merged.remove(entry.key());
        } else {
            merged.insert(entry.key(), entry.value());
        }
    }
    m_table = merged;
    for (const QString &line : std::as_const(dropped)) {
        qWarning().noquote() << "Keybindings: default key dropped, your own binding uses it:"
                             << line;
    }

    // Bring the file up to date: untouched entries follow a changed layout, the stamp and the
    // list of owned names are refreshed; unchanged content is not rewritten.
    QJsonObject out = root;
    if (stampOf(root) != layout) {
        const Table activeDefaults = defaultBindings(layout);
        for (auto category = root.begin(); category != root.end(); ++category) {
            if (!category.value().isObject()) {
                continue;
            }
            QJsonObject entries = category.value().toObject();
            for (const QString &name : entries.keys()) {
                if (!owned.contains(name)) {
                    entries.insert(name, toJson(activeDefaults.value(name)));
                }
            }
            out.insert(category.key(), entries);
        }
    }
    QStringList ownedSorted = owned.values();
    std::sort(ownedSorted.begin(), ownedSorted.end());
    out.insert(QStringLiteral("DefaultsLayout"), layoutId(layout));
    out.insert(QStringLiteral("Customised"), QJsonArray::fromStringList(ownedSorted));
    if (out != root) {
        writeJson(path, out);
    }
    return true;
}

void KeybindingsManager::writeFresh(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const KeyboardLayout layout = s_activeLayout;
    QJsonObject root;
    root.insert(QStringLiteral("DefaultsLayout"), layoutId(layout));
    root.insert(QStringLiteral("Customised"), QJsonArray());
    for (const Category &category : layoutDefaults(layout)) {
        QJsonObject entries;
        for (const auto &entry : category.entries) {
            entries.insert(entry.first, toJson(entry.second));
        }
        root.insert(category.name, entries);
    }
    writeJson(path, root);
}

} // namespace Tavrin
