#include "ui/clock.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace roadworks {
namespace {

constexpr int kPeriodMs = 1000;

// The time of day needs a clock label's whole width; the time zone (t) and
// milliseconds (z) find no room, and a bracket left empty by them goes too.
// CLDR's day period (B, as zh_TW writes it) is Qt's AM/PM marker.
QString cleanFormat(const QString &format)
{
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            kept += c;
        else if (c == QLatin1Char('B'))
            kept += QStringLiteral("AP");
        else if (c != QLatin1Char('t') && c != QLatin1Char('z'))
            kept += c;
    }
    for (const char *empty : {"[]", "()", "（）"})
        kept.remove(QString::fromUtf8(empty));
    return kept.simplified();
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

QString clockFormat(const QLocale &locale)
{
    const QString format = cleanFormat(locale.timeFormat(QLocale::LongFormat));
    return format.contains(QLatin1Char('s')) ? format : QStringLiteral("HH:mm:ss");
}

QString showclock(const QTime &time)
{
    static const QLocale system = QLocale::system();
    static const QString format = clockFormat(system);
    return system.toString(time, format);
}

QString showclock(const QTime &time, const QLocale &locale) { return locale.toString(time, clockFormat(locale)); }

void fitClockFont(QLabel &label, const QLocale &locale)
{
    label.setWordWrap(false);
    // The widest time of the day: every hour, and minutes and seconds of
    // every digit, since digits need not be equally wide.
    const auto widest = [&](const QFont &font) {
        const QFontMetrics metrics(font);
        int width = 0;
        for (int hour = 0; hour < 24; ++hour)
            for (int digits = 0; digits <= 55; digits += 11)
                width = std::max(width, metrics.horizontalAdvance(showclock(QTime(hour, digits, digits), locale)));
        return width;
    };
    const int room = label.contentsRect().width();
    QFont font = label.font();
    for (int width = widest(font); width > room && font.pointSizeF() > 4; width = widest(font))
        font.setPointSizeF(std::max(4.0, font.pointSizeF() * room / width * 0.98));
    if (font != label.font())
        label.setFont(font);
}

Clock::Clock(QLabel *label, QObject *parent) : QObject(parent), m_label(label), m_timer(new QTimer(this))
{
    fitClockFont(*label, QLocale::system());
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
