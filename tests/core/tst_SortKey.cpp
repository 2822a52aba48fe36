// Stacking keys: after() and between() give exactly the documented keys, including at their
// limits, and keys made in sequence keep sorting in the order they were made.
#include "core/SortKey.h"

#include <QtTest>

using Tavrin::SortKey;

class tst_SortKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void after_data();
    void after();
    void between_data();
    void between();
    void afterChainSortsInOrderWithoutZeros();
    void betweenNeighboursOfChainFitsStrictly();
};

void tst_SortKey::after_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString z27(27, u'z');
    QTest::newRow("empty") << QString() << "a1";
    QTest::newRow("a1") << "a1" << "a2";
    QTest::newRow("nine rolls to a") << "a9" << "aa";
    QTest::newRow("last one-digit key") << "az" << "b11";
    QTest::newRow("carry") << "b1z" << "b21";
    QTest::newRow("all z grows head") << "bzz" << "c111";
    QTest::newRow("y to z") << "ay" << "az";
    QTest::newRow("regular with zero") << "a0" << "b";
    QTest::newRow("zero left of carry") << "b0z" << "c";
    QTest::newRow("irregular length") << "a1h" << "b";
    QTest::newRow("irregular skips non-digit and z") << "Az5" << "Az6";
    QTest::newRow("irregular upper-case only") << "ABC" << "ABCa1";
    QTest::newRow("irregular all z") << "zz" << "zza1";
    QTest::newRow("longest regular exhausted") << z27 << z27 + "a1";
    QTest::newRow("z head increments") << QString(u'z') + QString(25, u'z') + u'y'
                                       << QString(27, u'z');
}

void tst_SortKey::after()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(SortKey::after(key), expected);
}

void tst_SortKey::between_data()
{
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("expected");

    QTest::newRow("room in the middle") << "a1" << "a3" << "a2";
    QTest::newRow("adjacent digits") << "a1" << "a2" << "a1h";
    QTest::newRow("empty lower") << QString() << "a1" << "4";
    QTest::newRow("only zero fits") << QString() << "1" << "0h";
    QTest::newRow("upper starts with zero") << QString() << "0h" << "08";
    QTest::newRow("lower is prefix") << "a" << "a5" << "a2";
    QTest::newRow("empty upper") << "x" << QString() << SortKey::after("x");
    QTest::newRow("empty upper regular") << "b1z" << QString() << "b21";
    QTest::newRow("equal keys") << "a5" << "a5" << "a5h";
    QTest::newRow("wrong order") << "b" << "a" << "bh";
    QTest::newRow("upper is lower plus zero") << "a" << "a0" << "a0h";

    // When nothing fits for 65 positions the key stops there with the middle digit.
    const QString run(70, u'5');
    QTest::newRow("long equal run") << run << run << QString(65, u'5') + u'i';
    const QString zeros(80, u'0');
    QTest::newRow("long zero run") << zeros << zeros << QString(65, u'0') + u'i';
}

void tst_SortKey::between()
{
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(QString, expected);
    QCOMPARE(SortKey::between(lower, upper), expected);
}

void tst_SortKey::afterChainSortsInOrderWithoutZeros()
{
    // Long enough to cross several head letters (a: 35 keys, b: 35^2 more).
    QString key;
    for (int i = 0; i < 3000; ++i) {
        const QString next = SortKey::after(key);
        QVERIFY2(key < next, qPrintable(key + " !< " + next));
        QVERIFY2(!next.contains(u'0'), qPrintable(next));
        key = next;
    }
    QCOMPARE(key.at(0), QChar(u'c'));
}

void tst_SortKey::betweenNeighboursOfChainFitsStrictly()
{
    // Repeatedly inserting just above the same lower neighbour must keep finding room.
    QString lower = QStringLiteral("a1");
    QString upper = QStringLiteral("a2");
    for (int i = 0; i < 200; ++i) {
        const QString mid = SortKey::between(lower, upper);
        QVERIFY2(lower < mid && mid < upper, qPrintable(lower + " " + mid + " " + upper));
        QVERIFY(mid.size() <= 66);
        if (i % 2 == 0) {
            upper = mid;
        } else {
            lower = mid;
        }
    }
}

QTEST_GUILESS_MAIN(tst_SortKey)
#include "tst_SortKey.moc"
