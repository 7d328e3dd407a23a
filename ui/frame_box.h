#pragma once

#include <QFrame>

class QLabel;

namespace roadworks {

// A captioned frame: an etched rectangle whose caption interrupts its top
// edge. The caption has a font and colour of its own, so the controls inside
// keep the window's standard font and colours.
class FrameBox : public QFrame
{
    Q_OBJECT

public:
    FrameBox(const QString &caption, QWidget *parent);

    QString caption() const;
    QLabel *captionLabel() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_caption;
};

} // namespace roadworks
