#pragma once

#include <QObject>
#include <QTime>

class QLabel;
class QLocale;
class QTimer;

namespace roadworks {

// The time of day in the user's time format, with hours, minutes and seconds
// and without a time-zone name: "23:59:59", "11:59:59 PM", "下午11:59:59".
QString showclock(const QTime &time);
QString showclock(const QTime &time, const QLocale &locale);
QString clockFormat(const QLocale &locale);

// A clock label shows the whole time on one line: where the locale's widest
// time does not fit its design font, the font gets just small enough.
void fitClockFont(QLabel &label, const QLocale &locale);

// A clock label: its window's 1000 ms timer sets the caption on every tick,
// from the window's creation on, shown or hidden.
class Clock : public QObject
{
    Q_OBJECT

public:
    Clock(QLabel *label, QObject *parent);

    QTimer *timer() const { return m_timer; }

public slots:
    void tick();

signals:
    // After the caption has been set.
    void ticked();

private:
    QLabel *m_label;
    QTimer *m_timer;
};

} // namespace roadworks
