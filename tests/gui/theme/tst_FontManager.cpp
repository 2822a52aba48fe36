// Every font role is the application font stepped in its own unit (points, else pixels) with
// the role's weight, and never below one unit.
#include "gui/theme/FontManager.h"

#include <QGuiApplication>
#include <QtTest>

using namespace Tavrin;

class tst_FontManager : public QObject
{
    Q_OBJECT

private slots:
    void roles_data();
    void roles();
};

void tst_FontManager::roles_data()
{
    QTest::addColumn<bool>("pixels");
    QTest::addColumn<double>("baseSize");
    QTest::addColumn<int>("role");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("weight");
    QTest::newRow("title 13pt") << false << 13.0 << int(FontManager::Title) << 18.0 << 600;
    QTest::newRow("dock title 13pt") << false << 13.0 << int(FontManager::DockTitle) << 15.0 << 600;
    QTest::newRow("section 13pt") << false << 13.0 << int(FontManager::SectionHeader) << 14.0
                                  << 600;
    QTest::newRow("body 13pt") << false << 13.0 << int(FontManager::Body) << 13.0 << 400;
    QTest::newRow("small 13pt") << false << 13.0 << int(FontManager::Small) << 12.0 << 400;
    QTest::newRow("body3 13pt") << false << 13.0 << int(FontManager::Body3) << 13.0 << 400;
    QTest::newRow("caption 13pt") << false << 13.0 << int(FontManager::Caption) << 12.0 << 400;
    QTest::newRow("caption 0.5pt floors at 1")
        << false << 0.5 << int(FontManager::Caption) << 1.0 << 400;
    QTest::newRow("title 12px") << true << 12.0 << int(FontManager::Title) << 17.0 << 600;
    QTest::newRow("small 1px floors at 1") << true << 1.0 << int(FontManager::Small) << 1.0 << 400;
}

void tst_FontManager::roles()
{
    QFETCH(bool, pixels);
    QFETCH(double, baseSize);
    QFETCH(int, role);
    QFETCH(double, size);
    QFETCH(int, weight);
    QFont base = QGuiApplication::font();
    if (pixels) {
        base.setPixelSize(int(baseSize));
    } else {
        base.setPointSizeF(baseSize);
    }
    QGuiApplication::setFont(base);
    FontManager::instance().rebuild();
    const QFont font = FontManager::instance().font(FontManager::Role(role));
    if (pixels) {
        QCOMPARE(font.pointSizeF(), -1.0);
        QCOMPARE(font.pixelSize(), int(size));
    } else {
        QCOMPARE(font.pointSizeF(), size);
    }
    QCOMPARE(int(font.weight()), weight);
}

QTEST_MAIN(tst_FontManager)
#include "tst_FontManager.moc"
