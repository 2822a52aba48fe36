// The language rules pick exactly the documented code for a setting and the system's
// preferences, name languages in both their tongues, and install falls back to English with one
// warning when a catalogue is damaged.
#include "gui/settings/AppLanguage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Tavrin;

namespace {

const QStringList k_shipped = {"en", "da", "de", "es", "fr", "it",
                               "ja", "ko", "nb", "pl", "ro", "zh_CN"};

void touch(const QString &path, const QByteArray &content = QByteArray())
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class tst_AppLanguage : public QObject
{
    Q_OBJECT

private slots:
    void shippedCataloguesAreAvailable();
    void availableLanguagesOfAFolder();
    void effectiveLanguage_data();
    void effectiveLanguage();
    void displayName_data();
    void displayName();
    void damagedCatalogueFallsBackToEnglish();
    void englishInstallsNoQtCatalogue();
    void germanInstallsBothCatalogues();
};

void tst_AppLanguage::shippedCataloguesAreAvailable()
{
    QCOMPARE(AppLanguage::availableLanguages(QStringLiteral(":/i18n")), k_shipped);
}

void tst_AppLanguage::availableLanguagesOfAFolder()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("tavrin_en.qm")));
    touch(dir.filePath(QStringLiteral("tavrin_fr-CA.qm")));
    touch(dir.filePath(QStringLiteral("tavrin_.qm")));
    touch(dir.filePath(QStringLiteral("other_de.qm")));
    QDir(dir.path()).mkdir(QStringLiteral("tavrin_it.qm"));
    QCOMPARE(AppLanguage::availableLanguages(dir.path()), (QStringList{"en", "fr_CA"}));
    QCOMPARE(AppLanguage::availableLanguages(dir.filePath(QStringLiteral("missing"))),
             QStringList{"en"});
}

void tst_AppLanguage::effectiveLanguage_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zh-CN") << "zh-CN" << QStringList{} << "zh_CN";
    QTest::newRow("de_CH falls back to de") << "de_CH" << QStringList{} << "de";
    QTest::newRow("sv ignores the system") << "sv" << QStringList{"de-DE"} << "en";
    QTest::newRow("padded setting") << "  fr " << QStringList{} << "fr";
    QTest::newRow("case matters") << "DE" << QStringList{} << "en";
    QTest::newRow("system de-AT then fr-FR") << "" << QStringList{"de-AT", "fr-FR"} << "de";
    QTest::newRow("system pt-BR") << "" << QStringList{"pt-BR"} << "en";
    QTest::newRow("system pt-BR then ja") << "" << QStringList{"pt-BR", "ja-JP"} << "ja";
    QTest::newRow("no system languages") << "" << QStringList{} << "en";
}

void tst_AppLanguage::effectiveLanguage()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, system);
    QFETCH(QString, expected);
    QCOMPARE(AppLanguage::effectiveLanguage(setting, k_shipped, system), expected);
}

void tst_AppLanguage::displayName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en") << "en"
                        << "English";
    QTest::newRow("de") << "de"
                        << "Deutsch - German";
    QTest::newRow("fr-CA") << "fr-CA"
                           << "français canadien (Canada) - French (Canada)";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "简体中文 (中国) - Chinese (China)";
    QTest::newRow("no language") << "zz"
                                 << "zz";
}

void tst_AppLanguage::displayName()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(AppLanguage::displayName(code), expected);
}

void tst_AppLanguage::damagedCatalogueFallsBackToEnglish()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("tavrin_fr.qm")), "this is not a catalogue");
    QTest::ignoreMessage(QtWarningMsg,
                         "AppLanguage: catalogue tavrin_fr.qm failed to load; using en");
    const AppLanguage::InstallResult result =
        AppLanguage::install(QStringLiteral("fr"), dir.path());
    QCOMPARE(result.language, QStringLiteral("en"));
    QVERIFY(!result.appCatalogLoaded);
    QVERIFY(!result.qtCatalogLoaded);
    QCOMPARE(AppLanguage::activeLanguage(), QStringLiteral("en"));
}

void tst_AppLanguage::englishInstallsNoQtCatalogue()
{
    const AppLanguage::InstallResult result =
        AppLanguage::install(QStringLiteral("en"), QStringLiteral(":/i18n"));
    QCOMPARE(result.language, QStringLiteral("en"));
    QVERIFY(result.appCatalogLoaded);
    QVERIFY(!result.qtCatalogLoaded);
}

void tst_AppLanguage::germanInstallsBothCatalogues()
{
    // Qt's own German catalogue comes from the platform's translations package.
    const AppLanguage::InstallResult result =
        AppLanguage::install(QStringLiteral("de-AT"), QStringLiteral(":/i18n"));
    QCOMPARE(result.language, QStringLiteral("de"));
    QVERIFY(result.appCatalogLoaded);
    QVERIFY(result.qtCatalogLoaded);
    QCOMPARE(AppLanguage::activeLanguage(), QStringLiteral("de"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

QTEST_MAIN(tst_AppLanguage)
#include "tst_AppLanguage.moc"
