// Recent colours keep at most ten per slot, newest first, one entry per RGB (alpha ignored),
// write "#aarrggbb" texts, ignore invalid colours entirely, and read no more than the cap.
#include "gui/settings/AppConfig.h"
#include "gui/settings/RecentColors.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace Tavrin;

class tst_RecentColors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void transparentRedReplacesOpaqueRed();
    void eleventhColourDropsOldestOfItsSlotOnly();
    void invalidColourChangesNothing();
    void loadKeepsEntriesAsWritten();
    void oversizedArrayIsCut();
};

void tst_RecentColors::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin Vandrel"));
}

void tst_RecentColors::init()
{
    QFile::remove(AppConfig::configFilePath());
    RecentColors::instance().load();
}

void tst_RecentColors::transparentRedReplacesOpaqueRed()
{
    RecentColors &colors = RecentColors::instance();
    colors.add(RecentColors::Stroke, QColor(255, 0, 0));
    colors.add(RecentColors::Stroke, QColor(0, 0, 255));
    colors.add(RecentColors::Stroke, QColor(255, 0, 0, 0));
    QCOMPARE(colors.colors(RecentColors::Stroke),
             (QList<QColor>{QColor(255, 0, 0, 0), QColor(0, 0, 255)}));
    QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("RecentColours/Stroke/1/color")).toString(),
             QStringLiteral("#00ff0000"));
    QCOMPARE(file.value(QStringLiteral("RecentColours/Stroke/size")).toInt(), 2);
    QCOMPARE(file.value(QStringLiteral("RecentColours/Fill/size")).toInt(), 0);
}

void tst_RecentColors::eleventhColourDropsOldestOfItsSlotOnly()
{
    RecentColors &colors = RecentColors::instance();
    colors.add(RecentColors::Fill, QColor(1, 2, 3));
    for (int i = 0; i < 11; ++i) {
        colors.add(RecentColors::Stroke, QColor(i, 0, 0));
    }
    const QList<QColor> stroke = colors.colors(RecentColors::Stroke);
    QCOMPARE(stroke.size(), 10);
    QCOMPARE(stroke.first(), QColor(10, 0, 0));
    QCOMPARE(stroke.last(), QColor(1, 0, 0));
    QCOMPARE(colors.colors(RecentColors::Fill), QList<QColor>{QColor(1, 2, 3)});
}

void tst_RecentColors::invalidColourChangesNothing()
{
    RecentColors &colors = RecentColors::instance();
    QSignalSpy spy(&colors, &RecentColors::changed);
    colors.add(RecentColors::Fill, QColor());
    QCOMPARE(spy.size(), 0);
    QVERIFY(colors.colors(RecentColors::Fill).isEmpty());
    QVERIFY(!QFile::exists(AppConfig::configFilePath()) ||
            QSettings(AppConfig::configFilePath(), QSettings::IniFormat).allKeys().isEmpty());
    colors.add(RecentColors::Fill, Qt::green);
    QCOMPARE(spy.size(), 1);
}

void tst_RecentColors::loadKeepsEntriesAsWritten()
{
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("RecentColours"));
        file.beginWriteArray(QStringLiteral("Fill"), 3);
        const char *texts[] = {"#80112233", "not a colour", "#80112233"};
        for (int i = 0; i < 3; ++i) {
            file.setArrayIndex(i);
            file.setValue(QStringLiteral("color"), QLatin1String(texts[i]));
        }
        file.endArray();
    }
    RecentColors::instance().load();
    const QList<QColor> fill = RecentColors::instance().colors(RecentColors::Fill);
    QCOMPARE(fill.size(), 3);
    QCOMPARE(fill.at(0), QColor(0x11, 0x22, 0x33, 0x80));
    QVERIFY(!fill.at(1).isValid());
}

void tst_RecentColors::oversizedArrayIsCut()
{
    {
        QSettings file(AppConfig::configFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("RecentColours/Stroke/size"), 2147483000);
    }
    QElapsedTimer timer;
    timer.start();
    RecentColors::instance().load();
    QCOMPARE(RecentColors::instance().colors(RecentColors::Stroke).size(),
             RecentColors::k_maxReadEntries);
    QVERIFY(timer.elapsed() < 2000);
}

QTEST_GUILESS_MAIN(tst_RecentColors)
#include "tst_RecentColors.moc"
