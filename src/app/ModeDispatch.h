#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Tavrin {

// Chooses the one command-line mode a run of the program performs. The order in which modes
// are tried is fixed here for every mode the program knows, built or not; a mode takes part
// only once its service has been added with addMode, so a new mode is one addMode line and
// its place in the order never depends on where that line stands. The first recognised mode
// runs to its end and its result is the process exit code; when none is recognised the caller
// starts the desktop session.
class ModeDispatch
{
public:
    enum class Recognition {
        Present,       // the option anywhere in the argument list
        FromIndexOne,  // the option at position 1 or later (the mode reads the value after it)
        FromIndexZero, // the option at any position, the program path's included
        Environment,   // the environment variable set to a non-zero integer
    };

    struct Mode
    {
        // One or two option names (either recognises the mode), or the environment variable.
        QStringList options;
        Recognition recognition = Recognition::Present;
    };

    // Gets the program's arguments, the program path first, as QCoreApplication gives them.
    using Runner = std::function<int(const QStringList &arguments)>;

    // Every mode in the order it is tried.
    static const QList<Mode> &order();

    // Adds the service of the mode whose first option (or environment variable) is key; false
    // when no mode has that key. A second runner for a key replaces the first.
    bool addMode(const QString &key, Runner runner);
    bool hasMode(const QString &key) const { return m_runners.contains(key); }

    // Whether a mode's option appears in the arguments the way the mode expects it.
    static bool recognises(const Mode &mode, const QStringList &arguments);

    // Prepares the run as the options ask and runs the first recognised mode that has a
    // runner; no result when none does.
    std::optional<int> run(const QStringList &arguments) const;

    // Options whose renders must not be thinned out by the organisation filters stored in
    // documents; checked before the first mode.
    static const QStringList &unfilteredRenderOptions();
    // Options of the modes that open a main window for a benchmark: without start-up dialogs
    // and organisation filters. Checked just before the first of the synthetic-document and
    // benchmark modes, so that an earlier mode never sees these settings.
    static const QStringList &benchmarkOptions();

private:
    QHash<QString, Runner> m_runners;
};

} // namespace Tavrin
