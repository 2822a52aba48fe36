// The flow layout wraps items into rows left to right, never leaves a row empty, reports the
// height it needs for a width, and takes negative spacings from its surroundings.
#include "gui/widgets/FlowLayout.h"

#include <QSpacerItem>
#include <QStyle>
#include <QWidget>
#include <QtTest>

class tst_FlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void wrapping_data();
    void wrapping();
    void itemAccessAndMinimumSize();
    void spacingFromSurroundings();
};

void tst_FlowLayout::wrapping_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<QSize>>("items");
    QTest::addColumn<QList<QRect>>("placed");
    QTest::addColumn<int>("height");

    const QSize item(40, 20);
    QTest::newRow("two in the first row, one in the second")
        << 100 << 0 << 4 << QList<QSize>{item, item, item}
        << QList<QRect>{{0, 0, 40, 20}, {44, 0, 40, 20}, {0, 24, 40, 20}} << 44;
    QTest::newRow("wider than the area stays in the first row")
        << 100 << 0 << 4 << QList<QSize>{{150, 10}, item}
        << QList<QRect>{{0, 0, 150, 10}, {0, 14, 40, 20}} << 34;
    QTest::newRow("palette margins")
        << 90 << 2 << 0 << QList<QSize>{item, item, {10, 30}}
        << QList<QRect>{{2, 2, 40, 20}, {42, 2, 40, 20}, {2, 22, 10, 30}} << 54;
    QTest::newRow("tallest item sets the row")
        << 200 << 4 << 4 << QList<QSize>{item, {10, 30}}
        << QList<QRect>{{4, 4, 40, 20}, {48, 4, 10, 30}} << 38;
    QTest::newRow("no items") << 100 << 3 << 4 << QList<QSize>{} << QList<QRect>{} << 6;
}

void tst_FlowLayout::wrapping()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(QList<QSize>, items);
    QFETCH(QList<QRect>, placed);
    QFETCH(int, height);
    FlowLayout layout(nullptr, margin, spacing, spacing);
    for (const QSize &size : items) {
        layout.addItem(new QSpacerItem(size.width(), size.height()));
    }
    QVERIFY(layout.hasHeightForWidth());
    QCOMPARE(layout.expandingDirections(), Qt::Orientations());
    QCOMPARE(layout.heightForWidth(width), height);
    layout.setGeometry(QRect(0, 0, width, height));
    for (int i = 0; i < placed.size(); ++i) {
        QCOMPARE(layout.itemAt(i)->geometry(), placed.at(i));
    }
}

void tst_FlowLayout::itemAccessAndMinimumSize()
{
    FlowLayout layout(nullptr, 4, 4, 4);
    layout.addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout.addItem(new QSpacerItem(10, 30, QSizePolicy::Fixed, QSizePolicy::Fixed));
    QCOMPARE(layout.count(), 2);
    QVERIFY(!layout.itemAt(-1) && !layout.itemAt(2) && !layout.takeAt(2) && !layout.takeAt(-1));
    QCOMPARE(layout.minimumSize(), QSize(48, 38));
    QCOMPARE(layout.sizeHint(), layout.minimumSize());
    delete layout.takeAt(0);
    QCOMPARE(layout.count(), 1);
}

void tst_FlowLayout::spacingFromSurroundings()
{
    FlowLayout orphan(nullptr, 0, -1, -1);
    QCOMPARE(orphan.horizontalSpacing(), -1);

    QWidget widget;
    auto *layout = new FlowLayout(&widget, 0, -1, 5);
    QCOMPARE(layout->horizontalSpacing(),
             widget.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &widget));
    QCOMPARE(layout->verticalSpacing(), 5);
}

QTEST_MAIN(tst_FlowLayout)
#include "tst_FlowLayout.moc"
