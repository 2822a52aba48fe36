#include "gui/settings/AppLanguage.h"

#include "gui/settings/AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

namespace Tavrin::AppLanguage {

namespace {

QString s_activeLanguage;

QString normalized(const QString &code)
{
    QString result = code;
    result.replace(QLatin1Char('-'), QLatin1Char('_'));
    return result;
}

QString prefix()
{
    return QLatin1String(k_appCatalogPrefix);
}

// The available code an entry stands for: itself, or its language without the territory.
QString matchIn(const QString &entry, const QStringList &available)
{
    if (available.contains(entry)) {
        return entry;
    }
    const qsizetype underscore = entry.indexOf(QLatin1Char('_'));
    if (underscore >= 0 && available.contains(entry.left(underscore))) {
        return entry.left(underscore);
    }
    return QString();
}

bool loadQtCatalogue(QTranslator &translator, const QString &language)
{
    QStringList folders{shippedDataDir() + QStringLiteral("/translations")};
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!qtFolder.isEmpty() && !folders.contains(qtFolder)) {
        folders.append(qtFolder);
    }
    for (const QString &folder : folders) {
        if (translator.load(QStringLiteral("qt_") + language, folder) ||
            translator.load(QStringLiteral("qtbase_") + language, folder)) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList availableLanguages(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({prefix() + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    QStringList codes;
    for (const QString &name : names) {
        const QString code =
            normalized(name.mid(prefix().size(), name.size() - prefix().size() - 3));
        if (code.isEmpty() || code == QLatin1String("en") || codes.contains(code)) {
            continue;
        }
        codes.append(code);
    }
    std::sort(codes.begin(), codes.end());
    codes.prepend(QStringLiteral("en"));
    return codes;
}

QStringList systemLanguages()
{
    const QLocale system = QLocale::system();
    QStringList languages = system.uiLanguages();
    if (languages.isEmpty() && !system.name().isEmpty()) {
        languages.append(system.name());
    }
    return languages;
}

QString effectiveLanguage(const QString &setting, const QStringList &available,
                          const QStringList &preferred)
{
    const QString wanted = normalized(setting.trimmed());
    if (!wanted.isEmpty()) {
        const QString match = matchIn(wanted, available);
        return match.isEmpty() ? QStringLiteral("en") : match;
    }
    for (const QString &entry : preferred) {
        const QString match = matchIn(normalized(entry), available);
        if (!match.isEmpty()) {
            return match;
        }
    }
    return QStringLiteral("en");
}

QString displayName(const QString &rawCode)
{
    const QString code = normalized(rawCode);
    if (code == QLatin1String("en")) {
        return QStringLiteral("English");
    }
    const QLocale locale(code);
    if (locale.language() == QLocale::C) {
        return code;
    }
    QString english = QLocale::languageToString(locale.language());
    QString native = locale.nativeLanguageName();
    if (code.contains(QLatin1Char('_')) && locale.territory() != QLocale::AnyTerritory) {
        english += QStringLiteral(" (%1)").arg(QLocale::territoryToString(locale.territory()));
        native += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
    }
    if (native.isEmpty() || native == english) {
        return english;
    }
    return native + QStringLiteral(" - ") + english;
}

InstallResult install(const QString &setting, const QString &folder)
{
    InstallResult result;
    result.language = effectiveLanguage(setting, availableLanguages(folder));
    QCoreApplication *app = QCoreApplication::instance();
    if (app) {
        auto *translator = new QTranslator(app);
        if (translator->load(prefix() + result.language, folder)) {
            QCoreApplication::installTranslator(translator);
            result.appCatalogLoaded = true;
        } else {
            delete translator;
            if (result.language != QLatin1String("en")) {
                qWarning("AppLanguage: catalogue %s%s.qm failed to load; using %s",
                         k_appCatalogPrefix, qPrintable(result.language), "en");
            }
            result.language = QStringLiteral("en");
        }
    }
    if (app && result.language != QLatin1String("en")) {
        auto *translator = new QTranslator(app);
        if (loadQtCatalogue(*translator, result.language)) {
            QCoreApplication::installTranslator(translator);
            result.qtCatalogLoaded = true;
        } else {
            delete translator;
        }
    }
    if (qobject_cast<QGuiApplication *>(app)) {
        QGuiApplication::setLayoutDirection(QLocale(result.language).textDirection());
    }
    s_activeLanguage = result.language;
    return result;
}

QString activeLanguage()
{
    return s_activeLanguage.isEmpty() ? QStringLiteral("en") : s_activeLanguage;
}

} // namespace Tavrin::AppLanguage
