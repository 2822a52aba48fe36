#include "core/StallMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace Tavrin::stall {

namespace {

constexpr int k_intervalMs = 50;
// Coarse timers may fire up to about half an interval late without anything being wrong.
constexpr qint64 k_expectedMs = 25;

struct State
{
    quint64 over100 = 0;
    quint64 over250 = 0;
    quint64 over1000 = 0;
    qint64 maxMs = 0;
    qint64 totalMs = 0;
    QElapsedTimer clock;
    qint64 lastTickMs = -1;
    QPointer<QTimer> timer;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void detail::tick(qint64 nowMs)
{
    State &s = state();
    if (s.lastTickMs >= 0) {
        const qint64 stall = nowMs - s.lastTickMs - k_expectedMs;
        if (stall >= 100) {
            ++s.over100;
            if (stall >= 250) {
                ++s.over250;
            }
            if (stall >= 1000) {
                ++s.over1000;
            }
            s.maxMs = std::max(s.maxMs, stall);
            s.totalMs += stall;
        }
    }
    s.lastTickMs = nowMs;
}

void start()
{
    State &s = state();
    QCoreApplication *app = QCoreApplication::instance();
    if (s.timer || !app) {
        return;
    }
    if (qEnvironmentVariableIsSet("TAVRIN_STALL_METER") &&
        qEnvironmentVariableIntValue("TAVRIN_STALL_METER") == 0) {
        return;
    }
    s.clock.start();
    s.lastTickMs = -1;

    auto *timer = new QTimer(app);
    timer->setInterval(k_intervalMs);
    timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [] { detail::tick(state().clock.elapsed()); });
    s.timer = timer;
    timer->start();

    QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                     [] { qInfo("%s", summaryLine().toLocal8Bit().constData()); });
}

QString summaryLine()
{
    const State &s = state();
    return QStringLiteral("[stall] main-thread stalls: >100ms %1, >250ms %2, >1s %3, max %4 ms, "
                          "total %5 ms%6")
        .arg(s.over100)
        .arg(s.over250)
        .arg(s.over1000)
        .arg(s.maxMs)
        .arg(s.totalMs)
        .arg(s.timer ? QString() : QStringLiteral(" (meter not running)"));
}

QString csvValues()
{
    const State &s = state();
    return QStringLiteral("%1,%2,%3,%4").arg(s.over100).arg(s.over250).arg(s.over1000).arg(s.maxMs);
}

} // namespace Tavrin::stall
