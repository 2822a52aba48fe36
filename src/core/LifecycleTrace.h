#pragma once

#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QtGlobal>

// Developer trace of the program's long phases (start-up, opening, saving, closing, shutdown).
// Marks and spans print "[lifecycle] " lines straight to standard output, outside the Qt message
// log, while info messages of the category "tavrin.lifecycle" are enabled (the default); a
// logging rule such as "tavrin.lifecycle.info=false" silences them. Counters are totals shared
// by all threads, read by benchmarks as snapshots. Nothing here ever changes program behaviour.
namespace Tavrin::lifecycle {

Q_DECLARE_LOGGING_CATEGORY(lcLifecycle)

struct CounterValue
{
    qint64 count = 0;
    qint64 totalNs = 0;
};

// One line "[lifecycle] T+<ms>ms  <label>[  <detail>]", with "  [pb <n> MB]" appended when the
// environment variable TAVRIN_LIFECYCLE_MEM is set (checked once per process).
void mark(const QString &label, const QString &detail = QString());

// Prints "<name>  begin" when made and "<name>  end" with the elapsed milliseconds when ended,
// at most once. Used by the thread that made it; spans may nest.
class Span
{
public:
    explicit Span(QString name, const QString &detail = QString());
    ~Span();

    void end(const QString &detail = QString());

private:
    Q_DISABLE_COPY_MOVE(Span)

    QString m_name;
    qint64 m_startNs = 0;
    bool m_ended = false;
};

// Thread-safe. Counters are created at zero on first use and never removed or reset.
void count(const char *name, qint64 delta = 1);
void countTime(const char *name, qint64 nanoseconds, qint64 calls = 1);
QMap<QString, CounterValue> counterSnapshot();

} // namespace Tavrin::lifecycle
