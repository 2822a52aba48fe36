#include "core/LifecycleTrace.h"

#include "core/SoftAssert.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

namespace Tavrin::lifecycle {

Q_LOGGING_CATEGORY(lcLifecycle, "tavrin.lifecycle", QtInfoMsg)

namespace {

// Started by the first mark or span and never restarted, so every line of a run shares one
// time base. Function-local statics give thread-safe one-time initialisation.
QElapsedTimer &traceClock()
{
    static QElapsedTimer *clock = [] {
        auto *timer = new QElapsedTimer;
        timer->start();
        return timer;
    }();
    return *clock;
}

bool memorySwitchOn()
{
    static const bool on = qEnvironmentVariableIsSet("TAVRIN_LIFECYCLE_MEM");
    return on;
}

// Resident set size of this process. Linux has no direct equivalent of a physical footprint;
// resident memory is the closest figure the kernel reports.
bool physicalFootprint(quint64 *bytes)
{
#if defined(Q_OS_LINUX)
    if (std::FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        bool found = false;
        while (std::fgets(line, sizeof line, status)) {
            unsigned long long kib = 0;
            if (std::sscanf(line, "VmRSS: %llu kB", &kib) == 1) {
                *bytes = quint64(kib) * 1024u;
                found = true;
                break;
            }
        }
        std::fclose(status);
        if (found) {
            return true;
        }
    }
    if (std::FILE *statm = std::fopen("/proc/self/statm", "re")) {
        unsigned long long size = 0;
        unsigned long long resident = 0;
        const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
        std::fclose(statm);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (read == 2 && pageSize > 0) {
            *bytes = quint64(resident) * quint64(pageSize);
            return true;
        }
    }
    return false;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}

struct CounterTable
{
    QMutex mutex;
    QHash<QByteArray, CounterValue> values;
};

// Never destroyed: worker threads may still count while the process exits.
CounterTable &counterTable()
{
    static CounterTable *table = new CounterTable;
    return *table;
}

CounterValue &entryLocked(CounterTable &table, const char *name)
{
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    auto it = table.values.find(key);
    if (it == table.values.end()) {
        it = table.values.insert(QByteArray(name), CounterValue());
    }
    return it.value();
}

} // namespace

void mark(const QString &label, const QString &detail)
{
    const qint64 elapsedMs = traceClock().elapsed();
    if (!lcLifecycle().isInfoEnabled()) {
        return;
    }

    const QString time = QStringLiteral("T+%1ms").arg(elapsedMs, 6);
    QString line = detail.isEmpty()
                       ? QStringLiteral("[lifecycle] %1  %2").arg(time, label)
                       : QStringLiteral("[lifecycle] %1  %2  %3").arg(time, label, detail);
    quint64 footprint = 0;
    if (memorySwitchOn() && physicalFootprint(&footprint)) {
        line += QStringLiteral("  [pb %1 MB]").arg(footprint / 1048576u);
    }
    line += u'\n';

    // One write per line keeps lines from different threads whole.
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

Span::Span(QString name, const QString &detail)
    : m_name(std::move(name))
    , m_startNs(traceClock().nsecsElapsed())
{
    mark(m_name + QStringLiteral("  begin"), detail);
}

Span::~Span()
{
    end();
}

void Span::end(const QString &detail)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    const double elapsedMs = double(traceClock().nsecsElapsed() - m_startNs) / 1000000.0;
    const QString elapsed = QStringLiteral("(%1 ms)").arg(elapsedMs, 0, 'f', 2);
    mark(m_name + QStringLiteral("  end"),
         detail.isEmpty() ? elapsed : elapsed + QStringLiteral("  ") + detail);
}

void count(const char *name, qint64 delta)
{
    TAVRIN_ASSERT(name, return);
    CounterTable &table = counterTable();
    QMutexLocker locker(&table.mutex);
    entryLocked(table, name).count += delta;
}

void countTime(const char *name, qint64 nanoseconds, qint64 calls)
{
    TAVRIN_ASSERT(name, return);
    CounterTable &table = counterTable();
    QMutexLocker locker(&table.mutex);
    CounterValue &value = entryLocked(table, name);
    value.count += calls;
    value.totalNs += nanoseconds;
}

QMap<QString, CounterValue> counterSnapshot()
{
    CounterTable &table = counterTable();
    QMutexLocker locker(&table.mutex);
    QMap<QString, CounterValue> snapshot;
    for (auto it = table.values.cbegin(); it != table.values.cend(); ++it) {
        snapshot.insert(QString::fromLatin1(it.key()), it.value());
    }
    return snapshot;
}

} // namespace Tavrin::lifecycle
