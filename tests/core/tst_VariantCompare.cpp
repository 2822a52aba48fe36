// Guards the one value comparison the program trusts: a change of type is a change, numbers
// compare by value, NaN is always a change.
#include "core/VariantCompare.h"

#include <QtTest>
#include <limits>

using Tavrin::variantsEqual;

class tst_VariantCompare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compare_data();
    void compare();
};

void tst_VariantCompare::compare_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("equal");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("int vs string") << QVariant(5) << QVariant(QStringLiteral("5")) << false;
    QTest::newRow("bool vs string") << QVariant(true) << QVariant(QStringLiteral("true")) << false;
    QTest::newRow("int vs double same value") << QVariant(5) << QVariant(5.0) << true;
    QTest::newRow("int vs longlong") << QVariant(7) << QVariant(qlonglong(7)) << true;
    QTest::newRow("negative vs unsigned") << QVariant(-1) << QVariant(uint(0xffffffffu)) << false;
    QTest::newRow("nan vs nan") << QVariant(nan) << QVariant(nan) << false;
    QTest::newRow("doubles differ") << QVariant(1.0) << QVariant(1.0000001) << false;
    QTest::newRow("strings") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("a")) << true;
    QTest::newRow("invalid vs invalid") << QVariant() << QVariant() << true;
    QTest::newRow("invalid vs int") << QVariant() << QVariant(0) << false;
    QTest::newRow("lists by element")
        << QVariant(QVariantList{1, 2.0}) << QVariant(QVariantList{1.0, 2}) << true;
    QTest::newRow("lists element type")
        << QVariant(QVariantList{1}) << QVariant(QVariantList{QStringLiteral("1")}) << false;
    QTest::newRow("lists length") << QVariant(QVariantList{1}) << QVariant(QVariantList{1, 1})
                                  << false;
    QTest::newRow("maps") << QVariant(QVariantMap{{"k", 1}}) << QVariant(QVariantMap{{"k", 1.0}})
                          << true;
    QTest::newRow("maps key") << QVariant(QVariantMap{{"k", 1}}) << QVariant(QVariantMap{{"j", 1}})
                              << false;
    QTest::newRow("bytes vs string")
        << QVariant(QByteArray("x")) << QVariant(QStringLiteral("x")) << false;
}

void tst_VariantCompare::compare()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, equal);
    QCOMPARE(variantsEqual(a, b), equal);
    QCOMPARE(variantsEqual(b, a), equal);
}

QTEST_GUILESS_MAIN(tst_VariantCompare)
#include "tst_VariantCompare.moc"
