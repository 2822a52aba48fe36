#pragma once

#include <QString>

#include <functional>

namespace Tavrin::ExpressionEval {

// Turns one operand token (everything between operators) into a number; true when the token
// was understood.
using Resolver = std::function<bool(const QString &token, double &value)>;

// Evaluates a small arithmetic expression typed into a numeric field: + - * /, unary signs and
// parentheses. Operands are whatever lies between operators, handed to the resolver, so a
// caller decides what "5 ft 6 in" or "1 234" means. Returns true when the whole text is one
// valid expression with a finite value; out is written only then.
bool evaluate(const QString &text, const Resolver &resolve, double &out);

} // namespace Tavrin::ExpressionEval
