#include "scene/data/ExpressionEval.h"

#include <cmath>

namespace Tavrin::ExpressionEval {

namespace {

// Parentheses and unary signs nest at most this deep, so hostile text cannot exhaust the stack.
constexpr int k_maxDepth = 64;

class Parser
{
public:
    Parser(const QString &text, const Resolver &resolve) : m_text(&text), m_resolve(&resolve) {}

    bool parseExpr(double &value, int depth);
    bool parseTerm(double &value, int depth);
    bool parseFactor(double &value, int depth);

    void skipSpace()
    {
        while (m_pos < m_text->size() && m_text->at(m_pos).isSpace()) {
            ++m_pos;
        }
    }
    bool atEnd() const { return m_pos >= m_text->size(); }
    QChar peek() const { return m_text->at(m_pos); }

private:
    bool endsToken(int index) const;

    const QString *m_text;
    const Resolver *m_resolve;
    int m_pos = 0;
};

bool Parser::parseExpr(double &value, int depth)
{
    if (depth > k_maxDepth) {
        return false;
    }
    if (!parseTerm(value, depth)) {
        return false;
    }
    for (;;) {
        skipSpace();
        if (atEnd()) {
            return true;
        }
        const QChar op = peek();
        if (op != u'+' && op != u'-') {
            return true;
        }
        ++m_pos;
        double rhs = 0.0;
        if (!parseTerm(rhs, depth)) {
            return false;
        }
        value = op == u'+' ? value + rhs : value - rhs;
    }
}

bool Parser::parseTerm(double &value, int depth)
{
    if (!parseFactor(value, depth)) {
        return false;
    }
    for (;;) {
        skipSpace();
        if (atEnd()) {
            return true;
        }
        const QChar op = peek();
        if (op != u'*' && op != u'/') {
            return true;
        }
        ++m_pos;
        double rhs = 0.0;
        if (!parseFactor(rhs, depth)) {
            return false;
        }
        if (op == u'*') {
            value *= rhs;
        } else {
            if (rhs == 0.0) {
                return false;
            }
            value /= rhs;
        }
    }
}

bool Parser::parseFactor(double &value, int depth)
{
    if (depth > k_maxDepth) {
        return false;
    }
    skipSpace();
    if (atEnd()) {
        return false;
    }
    const QChar c = peek();
    if (c == u'(') {
        ++m_pos;
        if (!parseExpr(value, depth + 1)) {
            return false;
        }
        skipSpace();
        if (atEnd() || peek() != u')') {
            return false;
        }
        ++m_pos;
        return true;
    }
    if (c == u'+' || c == u'-') {
        ++m_pos;
        if (!parseFactor(value, depth + 1)) {
            return false;
        }
        if (c == u'-') {
            value = -value;
        }
        return true;
    }
    const int start = m_pos;
    while (m_pos < m_text->size() && !endsToken(m_pos)) {
        ++m_pos;
    }
    const QString token = m_text->mid(start, m_pos - start).trimmed();
    if (token.isEmpty()) {
        return false;
    }
    return (*m_resolve)(token, value);
}

// A sign right after the "e" of a number ("1.5e-3") belongs to the number's exponent.
bool Parser::endsToken(int index) const
{
    const QChar c = m_text->at(index);
    if (c == u'(' || c == u')' || c == u'*' || c == u'/') {
        return true;
    }
    if (c != u'+' && c != u'-') {
        return false;
    }
    if (index < 2) {
        return true;
    }
    const QChar e = m_text->at(index - 1);
    if (e != u'e' && e != u'E') {
        return true;
    }
    const QChar before = m_text->at(index - 2);
    const bool digitLike =
        (before >= u'0' && before <= u'9') || before == u'.' ||
        (before.unicode() > 0x7F && before.category() == QChar::Number_DecimalDigit);
    return !digitLike;
}

} // namespace

bool evaluate(const QString &text, const Resolver &resolve, double &out)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !resolve) {
        return false;
    }
    Parser parser(trimmed, resolve);
    double value = 0.0;
    if (!parser.parseExpr(value, 0)) {
        return false;
    }
    parser.skipSpace();
    if (!parser.atEnd()) {
        return false;
    }
    if (!std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace Tavrin::ExpressionEval
