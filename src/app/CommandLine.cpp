#include "app/CommandLine.h"

#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace Tavrin {

int CommandLine::indexOf(const QStringList &arguments, const QString &option, int from)
{
    for (int i = qMax(0, from); i < arguments.size(); ++i) {
        if (arguments.at(i) == option) {
            return i;
        }
    }
    return -1;
}

QString CommandLine::value(const QStringList &arguments, const QString &option)
{
    const int index = indexOf(arguments, option, 1);
    if (index < 0 || index + 1 >= arguments.size()) {
        return QString();
    }
    return arguments.at(index + 1);
}

int CommandLine::usageError(QTextStream &stream, const QString &synopsis)
{
    stream << "Usage: TavrinVandrel " << synopsis << '\n';
    stream.flush();
    return UsageError;
}

void CommandLine::exitAtOnce(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace Tavrin
