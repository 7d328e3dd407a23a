#pragma once

#include <QObject>
#include <QTime>

class QLabel;
class QTimer;

namespace roadworks {

// The time of day in the user's time format, with hours, minutes and seconds
// and without a time-zone name.
QString showclock(const QTime &time);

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
