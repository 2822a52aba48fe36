#include "app/SelfTestReporter.h"

#include <QTextStream>

namespace Tavrin {

SelfTestReporter::SelfTestReporter(QTextStream &out, bool flushPerLine)
    : m_out(out), m_flushPerLine(flushPerLine)
{
}

void SelfTestReporter::check(bool condition, const QString &label)
{
    m_out << (condition ? "ok   " : "FAIL ") << label << '\n';
    if (m_flushPerLine) {
        m_out.flush();
    }
    if (!condition) {
        m_allPassed = false;
    }
}

int SelfTestReporter::finish()
{
    m_out << (m_allPassed ? "PASS" : "FAIL") << '\n';
    m_out.flush();
    return m_allPassed ? 0 : 1;
}

} // namespace Tavrin
