#include "ui/clock.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace roadworks {
namespace {

constexpr int kPeriodMs = 1000;

// The locale's long time format names the time zone ("t"); a clock label has
// no room for it.
QString timeFormat()
{
    const QString locale = QLocale::system().timeFormat(QLocale::LongFormat);
    QString format;
    bool quoted = false;
    for (QChar c : locale) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            format += c;
    }
    format = format.simplified();
    if (!format.contains(QLatin1Char('s')))
        format = QStringLiteral("HH:mm:ss");
    return format;
}

// The moment the program's first clock started; every later clock ticks in
// step with it.
const QElapsedTimer &firstClock()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started;
}

} // namespace

QString showclock(const QTime &time)
{
    static const QString format = timeFormat();
    return QLocale::system().toString(time, format);
}

Clock::Clock(QLabel *label, QObject *parent) : QObject(parent), m_label(label), m_timer(new QTimer(this))
{
    // A coarse timer may fire up to 5 % early, and the seconds would stutter.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &Clock::tick);
    m_timer->start();

    // Clocks in step show the same second in every window, and the idle
    // program wakes once a second for all of them instead of once for each.
    // So a later clock's first tick comes at the next beat of the first one,
    // and its own period runs from there.
    const int untilBeat = kPeriodMs - int(firstClock().elapsed() % kPeriodMs);
    if (untilBeat < kPeriodMs) {
        // A timer of the clock's own, so that ending the program stops it too.
        auto *beat = new QTimer(this);
        beat->setSingleShot(true);
        beat->setTimerType(Qt::PreciseTimer);
        connect(beat, &QTimer::timeout, this, [this] {
            m_timer->start();
            tick();
        });
        beat->start(untilBeat);
    }
}

void Clock::tick()
{
    m_label->setText(showclock(QTime::currentTime()));
    emit ticked();
}

} // namespace roadworks
