// A finish choice yields exactly the product values it implies, falling back to the first
// finish value by value, and unusable finish lists yield nothing.
#include "scene/data/TrussFinish.h"

#include <QtTest>

using namespace Tavrin;

class tst_TrussFinish : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseKeepsNamedObjectsOnly();
    void derivedValues_data();
    void derivedValues();
};

namespace {

const QString kTwoFinishes = QStringLiteral(
    R"([{"name":" Silver ","model":"F34","partNumber":"P-1","itemCode":"I-1"},)"
    R"({"name":"Black","model":"F34 Black","partNumber":"P-2"}])");

} // namespace

void tst_TrussFinish::parseKeepsNamedObjectsOnly()
{
    const auto finishes = TrussFinish::parse(QStringLiteral(
        R"([{"name":"  Raw  ","model":" M ","partNumber":7}, 5, {"name":"   "}, {"model":"x"},)"
        R"({"name":"Black","itemCode":"IC"}])"));
    QCOMPARE(finishes.size(), 2);
    // The name is trimmed, other values are kept as written; non-strings read as empty.
    QCOMPARE(finishes[0], (TrussFinish::Finish{"Raw", " M ", "", ""}));
    QCOMPARE(finishes[1], (TrussFinish::Finish{"Black", "", "", "IC"}));

    QVERIFY(TrussFinish::parse(QStringLiteral(R"({"name":"Silver"})")).isEmpty());
    QVERIFY(TrussFinish::parse(QStringLiteral("not json")).isEmpty());
}

void tst_TrussFinish::derivedValues_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QVariantMap>("expected");

    const QVariantMap silver{{"model", "F34"}, {"partNumber", "P-1"}, {"itemCode", "I-1"}};
    QTest::newRow("second finish borrows the first item code")
        << kTwoFinishes << "Black"
        << QVariantMap{{"model", "F34 Black"}, {"partNumber", "P-2"}, {"itemCode", "I-1"}};
    QTest::newRow("case and spaces ignored")
        << kTwoFinishes << "  bLACK "
        << QVariantMap{{"model", "F34 Black"}, {"partNumber", "P-2"}, {"itemCode", "I-1"}};
    QTest::newRow("unknown name gives the first") << kTwoFinishes << "Gold" << silver;
    QTest::newRow("empty choice gives the first") << kTwoFinishes << "" << silver;
    QTest::newRow("empty finish falls back entirely")
        << QStringLiteral(R"([{"name":"A","model":"M","partNumber":"P","itemCode":"I"},)"
                          R"({"name":"B"}])")
        << "b" << QVariantMap{{"model", "M"}, {"partNumber", "P"}, {"itemCode", "I"}};
    QTest::newRow("values empty everywhere are left out")
        << QStringLiteral(R"([{"name":"A","model":"M"},{"name":"B"}])") << "B"
        << QVariantMap{{"model", "M"}};
    QTest::newRow("only blank names") << QStringLiteral(R"([{"name":" "},{"name":""}])") << ""
                                      << QVariantMap{};
    QTest::newRow("object instead of array")
        << QStringLiteral(R"({"name":"A","model":"M"})") << "A" << QVariantMap{};
}

void tst_TrussFinish::derivedValues()
{
    QFETCH(QString, list);
    QFETCH(QString, choice);
    QFETCH(QVariantMap, expected);
    QCOMPARE(TrussFinish::derivedValues(list, choice), expected);
}

QTEST_GUILESS_MAIN(tst_TrussFinish)
#include "tst_TrussFinish.moc"
