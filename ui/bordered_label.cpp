/*
 * Lets QLabel draw the text inside a one-pixel margin, then draws a frame in the palette's Mid
 * colour along that margin.
 */
#include "ui/bordered_label.h"

#include <QPainter>

namespace roadworks {

BorderedLabel::BorderedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setContentsMargins(1, 1, 1, 1);
}

void BorderedLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace roadworks
