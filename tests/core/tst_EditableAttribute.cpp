// Editable attribute records: the label, option texts and decimals the editors show, and copies
// that keep every hook.
#include "core/AttributeDefinition.h"
#include "core/Attribute.h"
#include "core/EditableAttribute.h"

#include <QtTest>

using namespace Tavrin;

class tst_EditableAttribute : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void displayLabel();
    void optionTexts_data();
    void optionTexts();
    void effectiveDecimals_data();
    void effectiveDecimals();
    void copiesShareHooks();
};

void tst_EditableAttribute::displayLabel()
{
    AttributeDefinition d;
    d.type = AttributeType::Float;
    const std::unique_ptr<Attribute> attribute = makeAttribute(d);
    attribute->setName(QStringLiteral("Width"));

    EditableAttribute record{.attribute = attribute.get()};
    QCOMPARE(record.displayLabel(), QStringLiteral("Width"));
    record.label = QStringLiteral("Truss width");
    QCOMPARE(record.displayLabel(), QStringLiteral("Truss width"));
    QCOMPARE(EditableAttribute().displayLabel(), QString());
}

void tst_EditableAttribute::optionTexts_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("expected");

    const QVariantList values = {1, QStringLiteral("two"), 3.5};
    QTest::newRow("one label per value")
        << values << QStringList{"One", "Two", "Three"} << QStringList{"One", "Two", "Three"};
    QTest::newRow("too few labels") << values << QStringList{"One", "Two"}
                                    << QStringList{"1", "two", "3.5"};
    QTest::newRow("no labels") << values << QStringList() << QStringList{"1", "two", "3.5"};
    QTest::newRow("no values") << QVariantList() << QStringList{"x"} << QStringList();
}

void tst_EditableAttribute::optionTexts()
{
    QFETCH(QVariantList, values);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, expected);
    const EditableAttribute record{.optionValues = values, .optionLabels = labels};
    QCOMPARE(record.optionTexts(), expected);
}

void tst_EditableAttribute::effectiveDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("expected");
    QTest::newRow("unset") << -1 << 2;
    QTest::newRow("other negative") << -7 << 2;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("five") << 5 << 5;
}

void tst_EditableAttribute::effectiveDecimals()
{
    QFETCH(int, decimals);
    QFETCH(int, expected);
    QCOMPARE(EditableAttribute{.decimals = decimals}.effectiveDecimals(), expected);
    QCOMPARE(EditableAttribute().decimals, -1);
}

void tst_EditableAttribute::copiesShareHooks()
{
    double written = 0.0;
    QVariant routed;
    int actions = 0;
    EditableAttribute original{
        .label = QStringLiteral("Resolution"),
        .kind = EditableAttribute::Dpi,
        .setDouble = [&written](double value) { written = value; },
        .validateDouble = [](double value) { return value >= 1.0; },
        .formatDouble = [](double value) -> QString { return QString::number(value) + " DPI"; },
        .action = [&actions] { ++actions; },
        .displayValue = []() -> std::optional<double> { return 300.0; },
        .setValue = [&routed](const QVariant &value) { routed = value; },
        .isEnabled = [] { return false; },
        .group = QStringLiteral("Appearance"),
    };

    EditableAttribute copy = original;
    EditableAttribute assigned;
    assigned = copy;
    for (const EditableAttribute *record : {&copy, &assigned}) {
        record->setDouble(72.0);
        QCOMPARE(written, 72.0);
        QVERIFY(!record->validateDouble(0.5));
        QCOMPARE(record->formatDouble(150), QStringLiteral("150 DPI"));
        record->action();
        QCOMPARE(record->displayValue(), std::optional<double>(300.0));
        record->setValue(QStringLiteral("x"));
        QCOMPARE(routed, QVariant(QStringLiteral("x")));
        QVERIFY(!record->isEnabled());
        QVERIFY(!record->isVisible);
        QCOMPARE(record->group, QStringLiteral("Appearance"));
        QCOMPARE(record->kind, qint32(EditableAttribute::Dpi));
    }
    QCOMPARE(actions, 2);

    EditableAttribute moved = std::move(copy);
    moved.setDouble(5.0);
    QCOMPARE(written, 5.0);
}

QTEST_GUILESS_MAIN(tst_EditableAttribute)
#include "tst_EditableAttribute.moc"
