#pragma once

#include <QString>
#include <QStringList>

namespace Tavrin::AppLanguage {

// Which interface languages are offered, which one a setting selects, how a language is named
// in menus, and installing the catalogues once at start-up. Codes use an underscore between
// language and territory ("zh_CN"); hyphens are turned into underscores first.

inline constexpr const char *k_appCatalogPrefix = "tavrin_";

struct InstallResult
{
    QString language;
    bool appCatalogLoaded = false;
    bool qtCatalogLoaded = false;
};

QStringList availableLanguages(const QString &folder);

// The system's preferred interface languages, most preferred first.
QStringList systemLanguages();

// The language a setting selects among the available ones; an empty setting follows the given
// preferred languages (the system's by default).
QString effectiveLanguage(const QString &setting, const QStringList &available,
                          const QStringList &preferred = systemLanguages());

QString displayName(const QString &code);

InstallResult install(const QString &setting, const QString &folder);

QString activeLanguage();

} // namespace Tavrin::AppLanguage
