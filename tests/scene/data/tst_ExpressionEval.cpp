// Numeric fields evaluate exactly the arithmetic typed (precedence, signs, exponents, nesting)
// and reject anything else without touching the caller's value.
#include "scene/data/ExpressionEval.h"

#include <QtTest>

using namespace Tavrin;

namespace {

bool plainNumber(const QString &token, double &value)
{
    bool ok = false;
    const double v = token.toDouble(&ok);
    if (ok) {
        value = v;
    }
    return ok;
}

QString nested(int depth, const QString &open, const QString &inner, const QString &close)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

} // namespace

class tst_ExpressionEval : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void evaluate_data();
    void evaluate();
    void tokensReachResolverWhole();
    void rejectedTokenFails();
    void missingResolverFails();
};

void tst_ExpressionEval::evaluate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("division") << "1200/4" << true << 300.0;
    QTest::newRow("spaces and parentheses") << " 2 * (3 + 4) " << true << 14.0;
    QTest::newRow("precedence") << "2+3*4-6/2" << true << 11.0;
    QTest::newRow("left associative minus") << "10-4-3" << true << 3.0;
    QTest::newRow("left associative divide") << "16/4/2" << true << 2.0;
    QTest::newRow("double minus") << "2--3" << true << 5.0;
    QTest::newRow("unary binds tighter than times") << "-2*3" << true << -6.0;
    QTest::newRow("unary after operator") << "2*-3" << true << -6.0;
    QTest::newRow("two unary signs") << "--2" << true << 2.0;
    QTest::newRow("unary plus") << "+4" << true << 4.0;
    QTest::newRow("negated group") << "-(3*2.5)" << true << -7.5;
    QTest::newRow("exponent sign stays in token") << "1.5e-3*2" << true << 0.003;
    QTest::newRow("exponent plus after dot") << "1.E+2+1" << true << 101.0;
    QTest::newRow("lone exponent") << "e-3" << false << 0.0;
    QTest::newRow("zero over one") << "0/1" << true << 0.0;
    QTest::newRow("division by zero") << "1/0" << false << 0.0;
    QTest::newRow("division by negative zero") << "1/-0" << false << 0.0;
    QTest::newRow("division by zero group") << "1/(2-2)" << false << 0.0;
    QTest::newRow("implicit multiplication") << "2(3)" << false << 0.0;
    QTest::newRow("unclosed") << "(2" << false << 0.0;
    QTest::newRow("unopened") << "2)" << false << 0.0;
    QTest::newRow("missing right operand") << "5+" << false << 0.0;
    QTest::newRow("missing left operand") << "*5" << false << 0.0;
    QTest::newRow("empty group") << "()" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << " \t " << false << 0.0;
    QTest::newRow("infinite result") << "1e308*10" << false << 0.0;
    QTest::newRow("space inside token") << "1 2" << false << 0.0;
    QTest::newRow("64 parentheses") << nested(64, "(", "1", ")") << true << 1.0;
    QTest::newRow("65 parentheses") << nested(65, "(", "1", ")") << false << 0.0;
    QTest::newRow("64 unary signs") << nested(64, "-", "1", "") << true << 1.0;
    QTest::newRow("65 unary signs") << nested(65, "-", "1", "") << false << 0.0;
    QTest::newRow("63 parentheses then sign") << nested(63, "(", "-1", ")") << true << -1.0;
    QTest::newRow("64 parentheses then sign") << nested(64, "(", "-1", ")") << false << 0.0;
}

void tst_ExpressionEval::evaluate()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);

    const double untouched = 42.0;
    double out = untouched;
    QCOMPARE(ExpressionEval::evaluate(text, plainNumber, out), ok);
    QCOMPARE(out, ok ? value : untouched);
}

void tst_ExpressionEval::tokensReachResolverWhole()
{
    QStringList seen;
    const auto recorder = [&seen](const QString &token, double &value) {
        seen << token;
        value = 1.0;
        return true;
    };
    double out = 0.0;
    QVERIFY(ExpressionEval::evaluate(QStringLiteral(" 5 ft 6 in + 1 234 *(2'3\")"), recorder, out));
    QCOMPARE(seen, (QStringList{"5 ft 6 in", "1 234", "2'3\""}));
    QCOMPARE(out, 2.0);
}

void tst_ExpressionEval::rejectedTokenFails()
{
    const auto onlyOnes = [](const QString &token, double &value) {
        value = 1.0;
        return token == QLatin1String("1");
    };
    double out = 7.0;
    QVERIFY(!ExpressionEval::evaluate(QStringLiteral("1+1+x"), onlyOnes, out));
    QCOMPARE(out, 7.0);
}

void tst_ExpressionEval::missingResolverFails()
{
    double out = 7.0;
    QVERIFY(!ExpressionEval::evaluate(QStringLiteral("1"), ExpressionEval::Resolver(), out));
    QCOMPARE(out, 7.0);
}

QTEST_GUILESS_MAIN(tst_ExpressionEval)
#include "tst_ExpressionEval.moc"
