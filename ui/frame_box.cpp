#include "ui/frame_box.h"

#include <QLabel>
#include <QPainter>

namespace roadworks {
namespace {

constexpr int kCaptionIndent = 6; // pixels from the frame's left edge

} // namespace

FrameBox::FrameBox(const QString &caption, QWidget *parent) : QFrame(parent), m_caption(new QLabel(caption, this))
{
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAutoFillBackground(true);
    m_caption->setMargin(0);
    m_caption->setIndent(1);
    m_caption->move(kCaptionIndent, 0);
    m_caption->adjustSize();
    setAccessibleName(caption);
}

QString FrameBox::caption() const { return m_caption->text(); }

void FrameBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int top = m_caption->text().isEmpty() ? 0 : m_caption->height() / 2;
    // Two offset lines, light under dark: the etched edge of a classic frame.
    const QRect r = rect().adjusted(0, top, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(r.adjusted(1, 1, 0, 0));
}

} // namespace roadworks
