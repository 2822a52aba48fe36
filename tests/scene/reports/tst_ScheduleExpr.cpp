// Filter expressions parse into the documented tree (precedence, left nesting, keywords in any
// case), fail with exactly one of the ten messages, evaluate numbers as numbers and texts in
// natural order ignoring case, and survive hostile input: deep nesting is refused and very long
// chains neither overflow the stack when evaluated nor when destroyed.
#include "scene/reports/ScheduleExpr.h"

#include <QtTest>

using namespace Tavrin;

namespace {

QString operand(const QString &text, bool isKey)
{
    return isKey ? text : QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString dump(const ScheduleExpr::Node *node)
{
    if (!node) {
        return QStringLiteral("null");
    }
    static const char *ops[] = {"=", "!=", "<", "<=", ">", ">="};
    switch (node->kind) {
    case ScheduleExpr::Kind::And:
        return QStringLiteral("And(%1, %2)")
            .arg(dump(node->leftChild.get()), dump(node->rightChild.get()));
    case ScheduleExpr::Kind::Or:
        return QStringLiteral("Or(%1, %2)")
            .arg(dump(node->leftChild.get()), dump(node->rightChild.get()));
    case ScheduleExpr::Kind::Not:
        return QStringLiteral("Not(%1)").arg(dump(node->leftChild.get()));
    case ScheduleExpr::Kind::Compare:
        return QStringLiteral("%1 %2 %3")
            .arg(operand(node->left, node->leftIsKey), QLatin1String(ops[int(node->op)]),
                 operand(node->right, node->rightIsKey));
    case ScheduleExpr::Kind::Contains:
        return QStringLiteral("%1 contains %2")
            .arg(operand(node->left, node->leftIsKey), operand(node->right, node->rightIsKey));
    case ScheduleExpr::Kind::In: {
        QStringList items;
        for (qsizetype i = 0; i < node->items.size(); ++i) {
            items.append(operand(node->items.at(i), node->itemIsKey.at(i)));
        }
        return QStringLiteral("%1 in [%2]")
            .arg(operand(node->left, node->leftIsKey), items.join(QLatin1String(", ")));
    }
    case ScheduleExpr::Kind::Value:
        return operand(node->left, node->leftIsKey);
    }
    return QString();
}

// Texts by key; a key listed in numbers also has that number.
ScheduleExprResolver resolverFor(const QVariantMap &texts, const QVariantMap &numbers)
{
    ScheduleExprResolver resolver;
    resolver.textOf = [texts](const QString &key) { return texts.value(key).toString(); };
    resolver.numberOf = [numbers](const QString &key, bool *ok) {
        *ok = numbers.contains(key);
        return numbers.value(key).toDouble();
    };
    return resolver;
}

} // namespace

class tst_ScheduleExpr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void structure_data();
    void structure();
    void errors_data();
    void errors();
    void emptyAndInvalid();
    void evaluation_data();
    void evaluation();
    void missingCallbacksReadAsNothing();
    void longChains();
};

void tst_ScheduleExpr::structure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    QTest::newRow("documented example") << "purpose == 'FRT' and watts > 500"
                                        << "And(purpose = 'FRT', watts > '500')";
    QTest::newRow("and binds tighter than or") << "a or b and c"
                                               << "Or(a, And(b, c))";
    QTest::newRow("not binds tightest") << "not a and b"
                                        << "And(Not(a), b)";
    QTest::newRow("chains nest left") << "a or b or c"
                                      << "Or(Or(a, b), c)";
    QTest::newRow("single equals") << "x = 1"
                                   << "x = '1'";
    QTest::newRow("operators") << "a != 1 or b <= 2 or c >= -3.5"
                               << "Or(Or(a != '1', b <= '2'), c >= '-3.5')";
    QTest::newRow("keywords in any case, keys keep theirs")
        << "NOT Purpose.Sub_1 AnD x CONTAINS \"it's\" Or y In [1, 'a', z]"
        << "Or(And(Not(Purpose.Sub_1), x contains 'it's'), y in ['1', 'a', z])";
    QTest::newRow("computed keys") << "@type contains 'Spot'"
                                   << "@type contains 'Spot'";
    QTest::newRow("groups") << "(a or b) and c"
                            << "And(Or(a, b), c)";
    QTest::newRow("white space of every kind") << "a\t=\u00A01\u0085"
                                               << "a = '1'";
}

void tst_ScheduleExpr::structure()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    const ScheduleExpr expr = ScheduleExpr::parse(text);
    QVERIFY2(expr.valid, qPrintable(expr.error));
    QVERIFY(!expr.empty);
    QCOMPARE(dump(expr.root.get()), tree);
}

void tst_ScheduleExpr::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unterminated") << "a = 'abc"
                                  << "Unterminated string in filter.";
    QTest::newRow("bang alone") << "a ! b"
                                << "Expected '=' after '!'.";
    QTest::newRow("stray character") << "a = #"
                                     << "Unexpected character '#' in filter.";
    QTest::newRow("minus apart from digits") << "- 5"
                                             << "Unexpected character '-' in filter.";
    QTest::newRow("leading point") << ".5"
                                   << "Unexpected character '.' in filter.";
    QTest::newRow("second point ends a number") << "v = 1.2.3"
                                                << "Unexpected character '.' in filter.";
    QTest::newRow("deep nesting") << QString(300, QLatin1Char('(')) + QStringLiteral("a")
                                  << "Filter expression is nested too deeply.";
    QTest::newRow("deep not") << QStringLiteral("not ").repeated(300) + QStringLiteral("a")
                              << "Filter expression is nested too deeply.";
    QTest::newRow("group not closed") << "(a or b"
                                      << "Expected ')' in filter.";
    QTest::newRow("in without list") << "x in 1"
                                     << "Expected '[' after 'in'.";
    QTest::newRow("in list not closed") << "x in [1, 2"
                                        << "Expected ']' to close 'in' list.";
    QTest::newRow("in list trailing comma") << "x in [1, ]"
                                            << "Expected a value or key in filter.";
    QTest::newRow("operand missing") << "a ="
                                     << "Expected a value or key in filter.";
    QTest::newRow("keyword as operand") << "and"
                                        << "Expected a value or key in filter.";
    QTest::newRow("chained comparison") << "a < b < c"
                                        << "Unexpected trailing tokens in filter.";
    QTest::newRow("adjacent strings") << "'it''s'"
                                      << "Unexpected trailing tokens in filter.";
    QTest::newRow("group is no operand") << "(a) = 1"
                                         << "Unexpected trailing tokens in filter.";
}

void tst_ScheduleExpr::errors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QString error = QStringLiteral("stale");
    const ScheduleExpr expr = ScheduleExpr::parse(text, &error);
    QVERIFY(!expr.valid);
    QVERIFY(!expr.root);
    QCOMPARE(expr.error, message);
    QCOMPARE(error, message);
    QVERIFY(!expr.evaluate(resolverFor({{"a", "1"}}, {{"a", 1.0}})));
}

void tst_ScheduleExpr::emptyAndInvalid()
{
    QString error = QStringLiteral("stale");
    const ScheduleExpr blank = ScheduleExpr::parse(QStringLiteral(" \t\n "), &error);
    QVERIFY(blank.valid);
    QVERIFY(blank.empty);
    QVERIFY(error.isEmpty());
    QVERIFY(blank.evaluate({}));
    QVERIFY(ScheduleExpr().valid && ScheduleExpr().empty);
    QVERIFY(!ScheduleExpr::evalNode(nullptr, {}));
}

void tst_ScheduleExpr::evaluation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantMap>("texts");
    QTest::addColumn<QVariantMap>("numbers");
    QTest::addColumn<bool>("result");

    const QVariantMap frt{{"purpose", "frt"}, {"watts", "750"}};
    QTest::newRow("example true") << "purpose == 'FRT' and watts > 500" << frt
                                  << QVariantMap{{"watts", 750.0}} << true;
    QTest::newRow("example false at 500")
        << "purpose == 'FRT' and watts > 500" << frt << QVariantMap{{"watts", 500.0}} << false;
    QTest::newRow("empty list") << "x in []" << QVariantMap{{"x", "a"}} << QVariantMap() << false;
    QTest::newRow("in by number") << "'2' in [1, 2.0]" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("in ignoring case")
        << "'b' in ['A', 'B']" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("in: equal numbers, different texts")
        << "'1e1' in ['10']" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("in with key items")
        << "'x' in [1, k]" << QVariantMap{{"k", "X"}} << QVariantMap() << true;
    QTest::newRow("leading zeros are numbers")
        << "'007' = '7'" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("numbers not texts") << "'10' > '9'" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("natural text order") << "'a10' > 'a9'" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("case ignored") << "'B' = 'b'" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("longer after prefix")
        << "'abc' > 'ab'" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("key against text")
        << "name >= 'unit 9'" << QVariantMap{{"name", "Unit 10"}} << QVariantMap() << true;
    QTest::newRow("not equal numbers")
        << "x != 1" << QVariantMap{{"x", "2"}} << QVariantMap{{"x", 2.0}} << true;
    QTest::newRow("contains ignoring case")
        << "name contains 'RO'" << QVariantMap{{"name", "Front"}} << QVariantMap() << true;
    QTest::newRow("empty is contained")
        << "name contains ''" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("bare No") << "v" << QVariantMap{{"v", "No"}} << QVariantMap() << false;
    QTest::newRow("bare FALSE") << "v" << QVariantMap{{"v", "FALSE"}} << QVariantMap() << false;
    QTest::newRow("bare 0") << "v" << QVariantMap{{"v", "0"}} << QVariantMap() << false;
    QTest::newRow("bare empty") << "v" << QVariantMap() << QVariantMap() << false;
    QTest::newRow("bare yes") << "v" << QVariantMap{{"v", "yes"}} << QVariantMap() << true;
    QTest::newRow("bare 0.0 is true") << "v" << QVariantMap{{"v", "0.0"}} << QVariantMap() << true;
    QTest::newRow("bare off is true") << "v" << QVariantMap{{"v", "off"}} << QVariantMap() << true;
    QTest::newRow("not of missing") << "not missing" << QVariantMap() << QVariantMap() << true;
    QTest::newRow("literal number value") << "0 or 1" << QVariantMap() << QVariantMap() << true;
}

void tst_ScheduleExpr::evaluation()
{
    QFETCH(QString, text);
    QFETCH(QVariantMap, texts);
    QFETCH(QVariantMap, numbers);
    QFETCH(bool, result);
    const ScheduleExpr expr = ScheduleExpr::parse(text);
    QVERIFY2(expr.valid, qPrintable(expr.error));
    QCOMPARE(expr.evaluate(resolverFor(texts, numbers)), result);
}

void tst_ScheduleExpr::missingCallbacksReadAsNothing()
{
    const ScheduleExprResolver none;
    QVERIFY(!ScheduleExpr::parse(QStringLiteral("a")).evaluate(none));
    QVERIFY(ScheduleExpr::parse(QStringLiteral("a = ''")).evaluate(none));
    QVERIFY(!ScheduleExpr::parse(QStringLiteral("a > 0")).evaluate(none));
}

void tst_ScheduleExpr::longChains()
{
    // Each chain is nested 200,000 deep on one side; recursion through it would overflow.
    const int terms = 200000;
    int asked = 0;
    ScheduleExprResolver resolver;
    resolver.textOf = [&asked](const QString &key) {
        ++asked;
        return key == QLatin1String("last") ? QStringLiteral("yes") : QString();
    };
    {
        const ScheduleExpr expr =
            ScheduleExpr::parse(QStringLiteral("a or ").repeated(terms) + QStringLiteral("last"));
        QVERIFY(expr.valid);
        QVERIFY(expr.evaluate(resolver));
        QCOMPARE(asked, terms + 1);
    }
    asked = 0;
    const ScheduleExpr conjunction = ScheduleExpr::parse(
        QStringLiteral("last and a").append(QStringLiteral(" and last").repeated(terms)));
    QVERIFY(conjunction.valid);
    QVERIFY(!conjunction.evaluate(resolver));
    QCOMPARE(asked, 2); // stops at the first false term
}

QTEST_GUILESS_MAIN(tst_ScheduleExpr)
#include "tst_ScheduleExpr.moc"
