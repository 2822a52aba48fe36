#pragma once

#include <QString>

namespace Tavrin {

// The check printer of the scenario self-tests: one line "  [PASS] text" or "  [FAIL] text" per
// check on standard output, flushed before the scenario goes on, and a count of the failed
// checks from which the summary line and the exit status follow. A failed check never stops
// the scenario; the mode decides which checks it cannot continue without.
class SelfTestCheck
{
public:
    // Returns passed, so that a mode can stop on a check the rest depends on.
    bool operator()(bool passed, const QString &text);

    int failures() const { return m_failures; }
    // 0 when no check failed, 1 otherwise.
    int exitStatus() const { return m_failures == 0 ? 0 : 1; }

    // The check line as written, without its newline.
    static QString line(bool passed, const QString &text);

    // "<mode>: OK" or "<mode>: <n> FAILURE(S)".
    QString countSummary(const QString &mode) const;
    // "<mode>: PASS" or "<mode>: FAIL".
    QString verdictSummary(const QString &mode) const;
    // "<mode>: PASS (0 failure(s))" or "<mode>: FAIL (<n> failure(s))".
    QString verdictAndCountSummary(const QString &mode) const;

private:
    int m_failures = 0;
};

} // namespace Tavrin
