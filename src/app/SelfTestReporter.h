#pragma once

#include <QString>

class QTextStream;

namespace Tavrin {

// Writes the report of a command-line self-test: one line per check, "ok   " or "FAIL " and
// the label (both prefixes five characters wide so the labels line up), then a one-word
// verdict. A failed check never stops the test; the verdict and the exit code come last.
// Writes only to the stream it is given (standard output in the self-test modes), never to
// standard error.
class SelfTestReporter
{
public:
    // The stream must outlive the reporter. flushPerLine pushes every line out at once, for
    // tests whose checks may hang or crash the process midway.
    explicit SelfTestReporter(QTextStream &out, bool flushPerLine = false);

    void check(bool condition, const QString &label);
    // Writes "PASS" or "FAIL" and returns the exit code: 0 when every check passed, else 1.
    int finish();

    bool allPassed() const { return m_allPassed; }

private:
    QTextStream &m_out;
    bool m_flushPerLine = false;
    bool m_allPassed = true;
};

} // namespace Tavrin
