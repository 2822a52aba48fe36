// Saved arrangements give the size they were made for, rescale to another size with sizes kept
// in [0, 1,000,000], and the baked arrangement closest to the screen is chosen.

#include "gui/dock/DockLayouts.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace Tavrin;

namespace {

QByteArray baked(const QString &name)
{
    QFile f(QStringLiteral(":/layouts/%1.dat").arg(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A state with one main-window splitter, or a floating one.
QByteArray oneSplitter(const char *orientation, const QString &sizes, bool floating = false)
{
    return QStringLiteral("<?xml version=\"1.0\"?><QtAdvancedDockingSystem Version=\"1\" "
                          "UserVersion=\"0\" Containers=\"1\"><Container Floating=\"%1\">"
                          "<Splitter Orientation=\"%2\" Count=\"2\"><Sizes>%3</Sizes>"
                          "</Splitter></Container></QtAdvancedDockingSystem>")
        .arg(floating ? 1 : 0)
        .arg(QLatin1String(orientation), sizes)
        .toUtf8();
}

QString sizesOf(const QByteArray &xml)
{
    const qsizetype from = xml.indexOf("<Sizes>") + 7;
    return QString::fromUtf8(xml.mid(from, xml.indexOf("</Sizes>") - from));
}

} // namespace

class tst_DockLayouts : public QObject
{
    Q_OBJECT

private slots:
    void authoredSize_data();
    void authoredSize();
    void bakedChoice_data();
    void bakedChoice();
    void rescaleSizes_data();
    void rescaleSizes();
    void rescaleBakedKeepsFloatingSizes();
    void rescaleLeavesUnreadableStates();
    void targetSize();
};

void tst_DockLayouts::authoredSize_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1080p") << baked("1080p") << QSize(1910, 956);
    QTest::newRow("1440p") << baked("1440p") << QSize(2555, 1316);
    QTest::newRow("4K") << baked("4K") << QSize(3848, 2160);
    QTest::newRow("compressed") << qCompress(baked("1080p")) << QSize(1910, 956);
    QTest::newRow("only stacked") << oneSplitter("-", "100 100 ") << QSize(-1, 200);
    QTest::newRow("floating only") << oneSplitter("|", "100 100 ", true) << QSize(-1, -1);
    QTest::newRow("malformed") << QByteArray("<?xml version=\"1.0\"?><a><b></a>") << QSize(-1, -1);
    QTest::newRow("not numbers, too large") << oneSplitter("|", "7 x 99999999999 ") << QSize(7, -1);
    QTest::newRow("sum clamped") << oneSplitter("|", "2147483647 2147483647 ")
                                 << QSize(1000000, -1);
    QTest::newRow("negative sum") << oneSplitter("|", "-5 2 ") << QSize(0, -1);
}

void tst_DockLayouts::authoredSize()
{
    QFETCH(QByteArray, state);
    QFETCH(QSize, size);
    QCOMPARE(dockStateAuthoredSize(dockStateXml(state)), size);
}

void tst_DockLayouts::bakedChoice_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QString>("file");
    QTest::newRow("laptop") << QSize(1512, 900) << "1080p.dat";
    QTest::newRow("1440p") << QSize(2560, 1400) << "1440p.dat";
    QTest::newRow("4K") << QSize(3840, 2100) << "4K.dat";
}

void tst_DockLayouts::bakedChoice()
{
    QFETCH(QSize, target);
    QFETCH(QString, file);
    QString chosen;
    const QByteArray bytes = bestBakedDockLayout(target, &chosen);
    QCOMPARE(chosen, ":/layouts/" + file);
    QCOMPARE(bytes, baked(file.chopped(4)));
    QVERIFY(bestBakedDockLayout(target, nullptr, QStringLiteral(":/nowhere")).isEmpty());
}

void tst_DockLayouts::rescaleSizes_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QString>("sizes");
    QTest::newRow("not a number counts 0")
        << oneSplitter("|", "10 abc 20 ") << QSize(45, 10) << "15 0 30 ";
    QTest::newRow("half rounds up") << oneSplitter("|", "5 5 ") << QSize(5, 10) << "3 3 ";
    QTest::newRow("negative becomes 0") << oneSplitter("|", "-1 11 ") << QSize(4, 10) << "0 4 ";
    QTest::newRow("stacked only: height factor")
        << oneSplitter("-", "100 100 ") << QSize(999, 100) << "50 50 ";
    QTest::newRow("huge values clamp")
        << oneSplitter("|", "2147483647 1 ") << QSize(2000000, 10) << "1000000 2 ";
    QTest::newRow("floating untouched")
        << oneSplitter("|", "100 100 ", true) << QSize(50, 50) << "100 100 ";
}

void tst_DockLayouts::rescaleSizes()
{
    QFETCH(QByteArray, state);
    QFETCH(QSize, target);
    QFETCH(QString, sizes);
    QCOMPARE(sizesOf(rescaleDockState(state, target)), sizes);
}

void tst_DockLayouts::rescaleBakedKeepsFloatingSizes()
{
    const QByteArray out = rescaleDockState(baked("1080p"), QSize(955, 478));
    QVERIFY(out.startsWith("<?xml"));
    QVERIFY(out.contains("<Sizes>84 162 231 0 0 </Sizes>"));
    QVERIFY(out.contains("<Sizes>121 633 202 </Sizes>"));
    QVERIFY(out.contains("<Sizes>368 </Sizes>"));
    QCOMPARE(dockStateAuthoredSize(out), QSize(956, 479)); // 479.5 and 238.5 round up
    // The compressed form rescales the same, into plain XML.
    QCOMPARE(rescaleDockState(qCompress(baked("1080p")), QSize(955, 478)), out);
}

void tst_DockLayouts::rescaleLeavesUnreadableStates()
{
    const QByteArray noSplitter("<?xml version=\"1.0\"?><QtAdvancedDockingSystem/>");
    QCOMPARE(rescaleDockState(noSplitter, QSize(800, 600)), noSplitter);
    const QByteArray malformed = oneSplitter("|", "10 10 ").replace("</Container>", "");
    QCOMPARE(rescaleDockState(malformed, QSize(800, 600)), malformed);
    QCOMPARE(rescaleDockState(baked("4K"), QSize(0, 600)), baked("4K"));
    QCOMPARE(rescaleDockState(QByteArray("garbage"), QSize(800, 600)), QByteArray("garbage"));
}

void tst_DockLayouts::targetSize()
{
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    QWidget big;
    big.resize(1600, 1000);
    QCOMPARE(dockTargetSize(&big), QSize(1600, 1000));
    QWidget narrow;
    narrow.resize(150, 900);
    QCOMPARE(dockTargetSize(&narrow), screen);
    QCOMPARE(dockTargetSize(nullptr), screen);
}

QTEST_MAIN(tst_DockLayouts)
#include "tst_DockLayouts.moc"
