#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace Tavrin {

// What every command-line mode shares: options are whole arguments compared exactly and
// case-sensitively, the first occurrence of a repeated option counts, an option's value is the
// argument right after it, and a missing or malformed argument ends the mode with a usage
// text and exit code 64.
class CommandLine
{
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 64 };

    // Index of the first argument equal to option at position from or later; -1 when absent.
    static int indexOf(const QStringList &arguments, const QString &option, int from = 1);
    static bool contains(const QStringList &arguments, const QString &option)
    {
        return indexOf(arguments, option, 0) >= 0;
    }
    // The argument after the first occurrence of option (searched from position 1); a null
    // string when the option is absent or last.
    static QString value(const QStringList &arguments, const QString &option);

    // Writes "Usage: TavrinVandrel " and the synopsis as one line and returns 64.
    static int usageError(QTextStream &stream, const QString &synopsis);

    // For modes that built rendering or 3D state, whose teardown order is not worth the risk at
    // exit: flushes every C output stream and ends the process without running destructors.
    // Qt text streams must be flushed by their owners first.
    [[noreturn]] static void exitAtOnce(int exitCode);
};

} // namespace Tavrin
