// A themed dialog paints the current theme's window colour and runs its restyle hook on every
// theme change for as long as it lives.
#include "gui/theme/ThemeManager.h"
#include "gui/theme/ThemedDialog.h"

#include <QtTest>

using namespace Tavrin;

namespace {

class CountingDialog : public ThemedDialog
{
public:
    int restyles = 0;

protected:
    void onThemeChanged() override { ++restyles; }
};

} // namespace

class tst_ThemedDialog : public QObject
{
    Q_OBJECT

private slots:
    void followsTheTheme();
};

void tst_ThemedDialog::followsTheTheme()
{
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrinvandrel.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
    ThemeManager &theme = ThemeManager::instance();
    theme.setTheme("Light");
    {
        CountingDialog dialog;
        dialog.setStyleSheet(QStringLiteral("QDialog { background: transparent; }"));
        dialog.resize(40, 30);
        QCOMPARE(dialog.grab().toImage().pixelColor(20, 15), QColor("#fafbfc"));

        theme.setTheme("Dark");
        QCOMPARE(dialog.restyles, 1);
        QCOMPARE(dialog.grab().toImage().pixelColor(20, 15), QColor("#1a1b1d"));
        theme.setPaperworkTint(true);
        QCOMPARE(dialog.restyles, 2);
        QCOMPARE(dialog.grab().toImage().pixelColor(20, 15), QColor("#16171d"));
        theme.setPaperworkTint(false);
    }
    theme.setTheme("Light"); // no dialog left to call
}

QTEST_MAIN(tst_ThemedDialog)
#include "tst_ThemedDialog.moc"
