#include "app/SelfTestCheck.h"

#include <QTextStream>

#include <cstdio>

namespace Tavrin {

bool SelfTestCheck::operator()(bool passed, const QString &text)
{
    {
        // A stream per line: the line is out even when a later step of the scenario hangs or
        // kills the process.
        QTextStream out(stdout);
        out << line(passed, text) << '\n';
    }
    if (!passed) {
        ++m_failures;
    }
    return passed;
}

QString SelfTestCheck::line(bool passed, const QString &text)
{
    // Both placeholders in one substitution, so "%1" inside the text stays as it is.
    return QStringLiteral("  [%1] %2")
        .arg(passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"), text);
}

QString SelfTestCheck::countSummary(const QString &mode) const
{
    return m_failures == 0 ? QStringLiteral("%1: OK").arg(mode)
                           : QStringLiteral("%1: %2 FAILURE(S)").arg(mode).arg(m_failures);
}

QString SelfTestCheck::verdictSummary(const QString &mode) const
{
    return QStringLiteral("%1: %2").arg(mode, m_failures == 0 ? QStringLiteral("PASS")
                                                              : QStringLiteral("FAIL"));
}

QString SelfTestCheck::verdictAndCountSummary(const QString &mode) const
{
    return QStringLiteral("%1: %2 (%3 failure(s))")
        .arg(mode, m_failures == 0 ? QStringLiteral("PASS") : QStringLiteral("FAIL"),
             QString::number(m_failures));
}

} // namespace Tavrin
