#pragma once

#include "scene/reports/ScheduleExprResolver.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Tavrin {

// A schedule's row filter, such as purpose == 'FRT' and watts > 500, parsed once into a tree and
// evaluated per object through a resolver that the caller supplies. Parsing and evaluation
// never throw: a failed parse leaves the expression invalid with its message, and an invalid
// expression matches nothing. Copies share the tree, which never changes once built.
class ScheduleExpr
{
public:
    enum class Kind { And, Or, Not, Compare, In, Contains, Value };
    enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    struct Node
    {
        Kind kind = Kind::Value;
        QString left;
        bool leftIsKey = false;
        QString right;
        bool rightIsKey = false;
        CompareOp op = CompareOp::Equal;
        QStringList items;     // In only
        QList<bool> itemIsKey; // parallel to items
        std::shared_ptr<const Node> leftChild;
        std::shared_ptr<const Node> rightChild;

        Node() = default;
        Node(const Node &) = default;
        ~Node();
    };

    // Empty text gives a valid, empty expression. errorText, when given, is cleared first and
    // receives the message of a failed parse.
    static ScheduleExpr parse(const QString &text, QString *errorText = nullptr);

    // True for an empty expression, false for an invalid one, else the tree's value.
    bool evaluate(const ScheduleExprResolver &resolver) const;
    // False for a null node.
    static bool evalNode(const Node *node, const ScheduleExprResolver &resolver);

    std::shared_ptr<const Node> root;
    bool valid = true;
    bool empty = true;
    QString error;
};

} // namespace Tavrin
