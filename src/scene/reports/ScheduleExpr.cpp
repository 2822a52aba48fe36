#include "scene/reports/ScheduleExpr.h"

#include <QCoreApplication>

#include <vector>

namespace Tavrin {

namespace {

using Node = ScheduleExpr::Node;
using NodePtr = std::shared_ptr<const Node>;

constexpr int kMaxDepth = 256;

enum class TokenKind {
    Key,
    String,
    Number,
    CompareOp,
    And,
    Or,
    Not,
    In,
    Contains,
    OpenParen,
    CloseParen,
    OpenBracket,
    CloseBracket,
    Comma,
    End,
};

struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;
    ScheduleExpr::CompareOp op = ScheduleExpr::CompareOp::Equal;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("Tavrin::ScheduleExpr", text);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool startsKey(QChar c)
{
    return c == u'@' || c == u'_' || isAsciiLetter(c) || c.isLetter();
}

bool continuesKey(QChar c)
{
    return c == u'.' || c == u'@' || c == u'_' || isAsciiLetter(c) || c.isLetterOrNumber();
}

TokenKind keywordOf(const QString &word)
{
    static const struct
    {
        const char *word;
        TokenKind kind;
    } keywords[] = {{"and", TokenKind::And},
                    {"or", TokenKind::Or},
                    {"not", TokenKind::Not},
                    {"in", TokenKind::In},
                    {"contains", TokenKind::Contains}};
    for (const auto &keyword : keywords) {
        if (word.compare(QLatin1String(keyword.word), Qt::CaseInsensitive) == 0) {
            return keyword.kind;
        }
    }
    return TokenKind::Key;
}

// Splits the trimmed text into tokens ending with an End token; false with a message when a
// character starts no token.
bool tokenize(const QString &text, std::vector<Token> &tokens, QString &error)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto compare = [&](ScheduleExpr::CompareOp op, qsizetype length) {
        tokens.push_back({TokenKind::CompareOp, text.mid(i, length), op});
        i += length;
    };
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'"' || c == u'\'') {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0) {
                error = tr("Unterminated string in filter.");
                return false;
            }
            tokens.push_back({TokenKind::String, text.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c == u'(' || c == u')' || c == u'[' || c == u']' || c == u',') {
            const TokenKind kind = c == u'('   ? TokenKind::OpenParen
                                   : c == u')' ? TokenKind::CloseParen
                                   : c == u'[' ? TokenKind::OpenBracket
                                   : c == u']' ? TokenKind::CloseBracket
                                               : TokenKind::Comma;
            tokens.push_back({kind, QString(c)});
            ++i;
        } else if (c == u'=') {
            compare(ScheduleExpr::CompareOp::Equal, next == u'=' ? 2 : 1);
        } else if (c == u'!') {
            if (next != u'=') {
                error = tr("Expected '=' after '!'.");
                return false;
            }
            compare(ScheduleExpr::CompareOp::NotEqual, 2);
        } else if (c == u'<') {
            next == u'=' ? compare(ScheduleExpr::CompareOp::LessOrEqual, 2)
                         : compare(ScheduleExpr::CompareOp::Less, 1);
        } else if (c == u'>') {
            next == u'=' ? compare(ScheduleExpr::CompareOp::GreaterOrEqual, 2)
                         : compare(ScheduleExpr::CompareOp::Greater, 1);
        } else if (c.isDigit() || (c == u'-' && next.isDigit())) {
            qsizetype end = c == u'-' ? i + 1 : i;
            bool point = false;
            while (end < n) {
                const QChar d = text.at(end);
                if (d.isDigit()) {
                    ++end;
                } else if (d == u'.' && !point) {
                    point = true;
                    ++end;
                } else {
                    break;
                }
            }
            tokens.push_back({TokenKind::Number, text.mid(i, end - i)});
            i = end;
        } else if (startsKey(c)) {
            qsizetype end = i + 1;
            while (end < n && continuesKey(text.at(end))) {
                ++end;
            }
            const QString word = text.mid(i, end - i);
            tokens.push_back({keywordOf(word), word});
            i = end;
        } else {
            // A character outside the basic plane is named whole, not by half its pair.
            const qsizetype length = c.isHighSurrogate() && next.isLowSurrogate() ? 2 : 1;
            error = tr("Unexpected character '%1' in filter.").arg(text.mid(i, length));
            return false;
        }
    }
    tokens.push_back({TokenKind::End, QString()});
    return true;
}

// Recursive descent over the tokens: or binds loosest, then and, then not; chains nest to the
// left. The first message set stands.
class Parser
{
public:
    explicit Parser(const std::vector<Token> &tokens) : m_tokens(tokens) {}

    NodePtr parseExpression()
    {
        NodePtr root = parseOr();
        if (root && peek().kind != TokenKind::End) {
            fail(tr("Unexpected trailing tokens in filter."));
            return nullptr;
        }
        return root;
    }

    const QString &error() const { return m_error; }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    void advance()
    {
        if (m_pos + 1 < m_tokens.size()) {
            ++m_pos;
        }
    }
    bool accept(TokenKind kind)
    {
        if (peek().kind != kind) {
            return false;
        }
        advance();
        return true;
    }
    void fail(const QString &message)
    {
        if (m_error.isEmpty()) {
            m_error = message;
        }
    }

    // Guards the recursion of the or-level and the not-level against nesting attacks.
    bool enter()
    {
        if (m_depth >= kMaxDepth) {
            fail(tr("Filter expression is nested too deeply."));
            return false;
        }
        ++m_depth;
        return true;
    }

    static NodePtr binary(ScheduleExpr::Kind kind, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->leftChild = std::move(left);
        node->rightChild = std::move(right);
        return node;
    }

    NodePtr parseOr()
    {
        if (!enter()) {
            return nullptr;
        }
        NodePtr left = parseAnd();
        while (left && accept(TokenKind::Or)) {
            NodePtr right = parseAnd();
            left = right ? binary(ScheduleExpr::Kind::Or, left, right) : nullptr;
        }
        --m_depth;
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (left && accept(TokenKind::And)) {
            NodePtr right = parseNot();
            left = right ? binary(ScheduleExpr::Kind::And, left, right) : nullptr;
        }
        return left;
    }

    NodePtr parseNot()
    {
        if (!enter()) {
            return nullptr;
        }
        NodePtr result;
        if (accept(TokenKind::Not)) {
            if (NodePtr child = parseNot()) {
                result = binary(ScheduleExpr::Kind::Not, child, nullptr);
            }
        } else if (accept(TokenKind::OpenParen)) {
            result = parseOr();
            if (result && !accept(TokenKind::CloseParen)) {
                fail(tr("Expected ')' in filter."));
                result = nullptr;
            }
        } else {
            result = parseComparison();
        }
        --m_depth;
        return result;
    }

    bool parseOperand(QString &text, bool &isKey)
    {
        const Token &token = peek();
        if (token.kind == TokenKind::Key || token.kind == TokenKind::String ||
            token.kind == TokenKind::Number) {
            text = token.text;
            isKey = token.kind == TokenKind::Key;
            advance();
            return true;
        }
        fail(tr("Expected a value or key in filter."));
        return false;
    }

    NodePtr parseComparison()
    {
        auto node = std::make_shared<Node>();
        if (!parseOperand(node->left, node->leftIsKey)) {
            return nullptr;
        }
        const Token &token = peek();
        if (token.kind == TokenKind::CompareOp) {
            node->kind = ScheduleExpr::Kind::Compare;
            node->op = token.op;
            advance();
            return parseOperand(node->right, node->rightIsKey) ? node : nullptr;
        }
        if (accept(TokenKind::Contains)) {
            node->kind = ScheduleExpr::Kind::Contains;
            return parseOperand(node->right, node->rightIsKey) ? node : nullptr;
        }
        if (accept(TokenKind::In)) {
            node->kind = ScheduleExpr::Kind::In;
            return parseList(*node) ? node : nullptr;
        }
        return node;
    }

    bool parseList(Node &node)
    {
        if (!accept(TokenKind::OpenBracket)) {
            fail(tr("Expected '[' after 'in'."));
            return false;
        }
        if (accept(TokenKind::CloseBracket)) {
            return true;
        }
        for (;;) {
            QString item;
            bool isKey = false;
            if (!parseOperand(item, isKey)) {
                return false;
            }
            node.items.append(item);
            node.itemIsKey.append(isKey);
            if (accept(TokenKind::Comma)) {
                continue;
            }
            if (accept(TokenKind::CloseBracket)) {
                return true;
            }
            fail(tr("Expected ']' to close 'in' list."));
            return false;
        }
    }

    const std::vector<Token> &m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    QString m_error;
};

// One operand as evaluation sees it: its text and its number, each read once when needed.
class Operand
{
public:
    Operand(const QString &text, bool isKey, const ScheduleExprResolver &resolver)
        : m_text(text), m_isKey(isKey), m_resolver(resolver)
    {
    }

    const QString &text()
    {
        if (m_isKey && !m_textRead) {
            m_resolved = m_resolver.textOf ? m_resolver.textOf(m_text) : QString();
            m_textRead = true;
        }
        return m_isKey ? m_resolved : m_text;
    }

    bool number(double &out)
    {
        if (!m_numberRead) {
            if (m_isKey) {
                m_hasNumber = false;
                m_number = m_resolver.numberOf ? m_resolver.numberOf(m_text, &m_hasNumber) : 0.0;
            } else {
                m_number = m_text.toDouble(&m_hasNumber);
            }
            m_numberRead = true;
        }
        out = m_number;
        return m_hasNumber;
    }

private:
    const QString &m_text;
    bool m_isKey;
    const ScheduleExprResolver &m_resolver;
    QString m_resolved;
    bool m_textRead = false;
    bool m_numberRead = false;
    bool m_hasNumber = false;
    double m_number = 0.0;
};

// The comparison of filter texts: digit runs by value, other characters lower-cased, a prefix
// before the longer text.
int compareTexts(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QChar ca = a.at(i);
        const QChar cb = b.at(j);
        if (ca.isDigit() && cb.isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b.at(endB).isDigit()) {
                ++endB;
            }
            qsizetype startA = i;
            qsizetype startB = j;
            while (startA + 1 < endA && a.at(startA) == u'0') {
                ++startA;
            }
            while (startB + 1 < endB && b.at(startB) == u'0') {
                ++startB;
            }
            const qsizetype lengthA = endA - startA;
            const qsizetype lengthB = endB - startB;
            if (lengthA != lengthB) {
                return lengthA < lengthB ? -1 : 1;
            }
            for (qsizetype k = 0; k < lengthA; ++k) {
                const char16_t da = a.at(startA + k).unicode();
                const char16_t db = b.at(startB + k).unicode();
                if (da != db) {
                    return da < db ? -1 : 1;
                }
            }
            i = endA;
            j = endB;
            continue;
        }
        const char16_t la = ca.toLower().unicode();
        const char16_t lb = cb.toLower().unicode();
        if (la != lb) {
            return la < lb ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

bool applyCompare(ScheduleExpr::CompareOp op, double a, double b)
{
    switch (op) {
    case ScheduleExpr::CompareOp::Equal:
        return a == b;
    case ScheduleExpr::CompareOp::NotEqual:
        return a != b;
    case ScheduleExpr::CompareOp::Less:
        return a < b;
    case ScheduleExpr::CompareOp::LessOrEqual:
        return a <= b;
    case ScheduleExpr::CompareOp::Greater:
        return a > b;
    case ScheduleExpr::CompareOp::GreaterOrEqual:
        return a >= b;
    }
    return false;
}

bool evalCompare(const Node &node, const ScheduleExprResolver &resolver)
{
    Operand left(node.left, node.leftIsKey, resolver);
    Operand right(node.right, node.rightIsKey, resolver);
    double a = 0.0;
    double b = 0.0;
    if (left.number(a) && right.number(b)) {
        return applyCompare(node.op, a, b);
    }
    return applyCompare(node.op, compareTexts(left.text(), right.text()), 0);
}

bool evalIn(const Node &node, const ScheduleExprResolver &resolver)
{
    Operand left(node.left, node.leftIsKey, resolver);
    double a = 0.0;
    const bool leftHasNumber = left.number(a);
    for (qsizetype k = 0; k < node.items.size(); ++k) {
        Operand item(node.items.at(k), node.itemIsKey.value(k), resolver);
        double b = 0.0;
        if (leftHasNumber && item.number(b)) {
            if (a == b) {
                return true;
            }
            continue;
        }
        if (left.text().compare(item.text(), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool evalValue(const Node &node, const ScheduleExprResolver &resolver)
{
    Operand operand(node.left, node.leftIsKey, resolver);
    const QString &text = operand.text();
    return !text.isEmpty() && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
           text.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0 &&
           text.compare(QLatin1String("0"), Qt::CaseInsensitive) != 0;
}

// A long chain of "and" or "or" nests to the left: walk its left spine in a loop, so that even
// a chain of thousands of terms costs no stack, evaluating left to right and stopping early as
// the operators do.
bool evalChain(const Node *node, const ScheduleExprResolver &resolver)
{
    const ScheduleExpr::Kind kind = node->kind;
    std::vector<const Node *> rights;
    const Node *leftmost = node;
    while (leftmost && leftmost->kind == kind) {
        rights.push_back(leftmost->rightChild.get());
        leftmost = leftmost->leftChild.get();
    }
    bool value = ScheduleExpr::evalNode(leftmost, resolver);
    for (auto it = rights.rbegin(); it != rights.rend(); ++it) {
        if (kind == ScheduleExpr::Kind::And ? !value : value) {
            break;
        }
        value = ScheduleExpr::evalNode(*it, resolver);
    }
    return value;
}

} // namespace

ScheduleExpr::Node::~Node()
{
    // Unlink the left spine one node at a time, for the same reason evaluation walks it in a
    // loop: the default teardown of a long chain would recurse once per term.
    std::shared_ptr<const Node> next = std::move(leftChild);
    while (next && next.use_count() == 1) {
        std::shared_ptr<const Node> after = std::move(const_cast<Node &>(*next).leftChild);
        next = std::move(after);
    }
}

ScheduleExpr ScheduleExpr::parse(const QString &text, QString *errorText)
{
    if (errorText) {
        errorText->clear();
    }
    ScheduleExpr expr;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return expr;
    }
    expr.empty = false;
    std::vector<Token> tokens;
    QString message;
    if (tokenize(trimmed, tokens, message)) {
        Parser parser(tokens);
        expr.root = parser.parseExpression();
        message = parser.error();
    }
    if (!expr.root) {
        expr.valid = false;
        expr.error = message.isEmpty() ? tr("Invalid filter expression.") : message;
        if (errorText) {
            *errorText = expr.error;
        }
    }
    return expr;
}

bool ScheduleExpr::evaluate(const ScheduleExprResolver &resolver) const
{
    if (empty) {
        return true;
    }
    return valid && evalNode(root.get(), resolver);
}

bool ScheduleExpr::evalNode(const Node *node, const ScheduleExprResolver &resolver)
{
    if (!node) {
        return false;
    }
    switch (node->kind) {
    case Kind::And:
    case Kind::Or:
        return evalChain(node, resolver);
    case Kind::Not:
        return !evalNode(node->leftChild.get(), resolver);
    case Kind::Compare:
        return evalCompare(*node, resolver);
    case Kind::In:
        return evalIn(*node, resolver);
    case Kind::Contains: {
        Operand left(node->left, node->leftIsKey, resolver);
        Operand right(node->right, node->rightIsKey, resolver);
        return left.text().contains(right.text(), Qt::CaseInsensitive);
    }
    case Kind::Value:
        return evalValue(*node, resolver);
    }
    return false;
}

} // namespace Tavrin
