// Themed icons load the light variant only in the Light theme and only where one exists, recolour
// exactly the documented spellings, cache each size, ratio and mode under its own key, and draw
// badges max(0.45 × width, 8) square in the bottom-right corner.
#include "gui/theme/SvgIconEngine.h"
#include "gui/theme/ThemeManager.h"
#include "gui/theme/ThemedIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

using namespace Tavrin;

namespace {

const QString k_line = QStringLiteral(":/icons/tools/design/Line.svg");

QRect opaqueBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 127) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

} // namespace

class tst_ThemedIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void themedIconPath_data();
    void themedIconPath();
    void recolouring();
    void unreadableOrBrokenGivesNullIcon();
    void cacheKeysPerScaleAndMode();
    void badgeSize_data();
    void badgeSize();
};

void tst_ThemedIcon::initTestCase()
{
    QCoreApplication::setOrganizationDomain(QStringLiteral("tavrinvandrel.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
}

void tst_ThemedIcon::themedIconPath_data()
{
    QTest::addColumn<QByteArray>("theme");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("light with variant")
        << QByteArray("Light") << k_line << ":/icons/tools-light/design/Line.svg";
    QTest::newRow("light without variant") << QByteArray("Light") << ":/icons/tools/design/Only.svg"
                                           << ":/icons/tools/design/Only.svg";
    QTest::newRow("light ui without variant") << QByteArray("Light") << ":/icons/ui/Mixed.svg"
                                              << ":/icons/ui/Mixed.svg";
    QTest::newRow("light other folder") << QByteArray("Light") << ":/other/tools/design/Line.svg"
                                        << ":/other/tools/design/Line.svg";
    QTest::newRow("dark keeps the path") << QByteArray("Dark") << k_line << k_line;
}

void tst_ThemedIcon::themedIconPath()
{
    QFETCH(QByteArray, theme);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    ThemeManager::instance().setTheme(theme);
    QCOMPARE(Tavrin::themedIconPath(path), expected);
    ThemeManager::instance().setTheme("Light");
}

void tst_ThemedIcon::recolouring()
{
    const QString red = QStringLiteral("#ff0000");
    ThemeManager::instance().setTheme("Light");
    QVERIFY(
        QString::fromUtf8(themedIconSvg(k_line, QColor(255, 0, 0, 10)))
            .contains(QStringLiteral("id=\"light\" width=\"16\" height=\"16\" fill=\"#ff0000\"")));
    ThemeManager::instance().setTheme("Dark");
    QVERIFY(
        QString::fromUtf8(themedIconSvg(k_line, Qt::red)).contains(QStringLiteral("id=\"dark\"")));
    ThemeManager::instance().setTheme("Light");

    const QString mixed =
        QString::fromUtf8(themedIconSvg(QStringLiteral(":/icons/ui/Mixed.svg"), Qt::red));
    QVERIFY(mixed.contains(QStringLiteral("fill=\"#ff0000\"/>"))); // upper-case grey
    QVERIFY(mixed.contains(QStringLiteral("fill=\"CurrentColor\" stroke=\"#ff0000\"")));
    QVERIFY(!mixed.contains(QStringLiteral("C0C0C0")));
}

void tst_ThemedIcon::unreadableOrBrokenGivesNullIcon()
{
    QVERIFY(themedIconSvg(QStringLiteral(":/icons/ui/Missing.svg"), Qt::red).isEmpty());
    QVERIFY(themedIcon(QStringLiteral(":/icons/ui/Missing.svg"), Qt::red).isNull());
    QVERIFY(themedIcon(QStringLiteral(":/icons/ui/Broken.svg"), Qt::red).isNull());
    QVERIFY(!themedIcon(k_line, Qt::red).isNull());
}

void tst_ThemedIcon::cacheKeysPerScaleAndMode()
{
    QPixmapCache::clear();
    SvgIconEngine engine(themedIconSvg(k_line, Qt::blue), QString());
    const QSize size(16, 16);
    const QPixmap twice = engine.scaledPixmap(size, QIcon::Normal, QIcon::Off, 2.0);
    const QPixmap once = engine.scaledPixmap(size, QIcon::Normal, QIcon::Off, 1.0);
    QCOMPARE(twice.size(), QSize(32, 32));
    QCOMPARE(twice.devicePixelRatio(), 2.0);
    QCOMPARE(once.size(), QSize(16, 16));

    const QString key2 = engine.cacheKey(size, QIcon::Normal, QIcon::Off, 2.0);
    const QString key1 = engine.cacheKey(size, QIcon::Normal, QIcon::Off, 1.0);
    QCOMPARE(key2, QStringLiteral("Tavrin.svgicon.%1.16x16@200.0.1").arg(engine.engineKey()));
    QCOMPARE(key1, QStringLiteral("Tavrin.svgicon.%1.16x16@100.0.1").arg(engine.engineKey()));
    QCOMPARE(engine.cacheKey(size, QIcon::Normal, QIcon::Off, 0), key1);
    QPixmap cached;
    QVERIFY(QPixmapCache::find(key2, &cached) && QPixmapCache::find(key1, &cached));

    // Same SVG and badge, same key: clones and twins share cache entries.
    std::unique_ptr<QIconEngine> clone(engine.clone());
    QCOMPARE(static_cast<SvgIconEngine *>(clone.get())->engineKey(), engine.engineKey());
    QVERIFY(SvgIconEngine(themedIconSvg(k_line, Qt::blue), QStringLiteral(":/icons/ui/Badge.svg"))
                .engineKey() != engine.engineKey());

    const QPixmap disabled = engine.scaledPixmap(size, QIcon::Disabled, QIcon::Off, 1.0);
    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap expected =
        QApplication::style()->generatedIconPixmap(QIcon::Disabled, once, &option);
    QCOMPARE(disabled.toImage(), expected.toImage());
    QVERIFY(disabled.toImage() != once.toImage());
    QVERIFY(QPixmapCache::find(engine.cacheKey(size, QIcon::Disabled, QIcon::Off, 1.0), &cached));
}

void tst_ThemedIcon::badgeSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("badge");
    QTest::newRow("10 px icon: 8 px minimum") << 10 << QRect(2, 2, 8, 8);
    QTest::newRow("32 px icon: 14.4 px") << 32 << QRect(18, 18, 14, 14);
}

void tst_ThemedIcon::badgeSize()
{
    QFETCH(int, width);
    QFETCH(QRect, badge);
    QImage image(width, width, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintIconBadge(&painter, QRectF(0, 0, width, width),
                       QStringLiteral(":/icons/ui/Badge.svg"));
        paintIconBadge(&painter, QRectF(0, 0, 0, width), QStringLiteral(":/icons/ui/Badge.svg"));
        paintIconBadge(&painter, QRectF(0, 0, width, width),
                       QStringLiteral(":/icons/ui/Broken.svg"));
    }
    QCOMPARE(opaqueBounds(image), badge);
}

QTEST_MAIN(tst_ThemedIcon)
#include "tst_ThemedIcon.moc"
