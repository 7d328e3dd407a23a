#pragma once

#include <QLabel>

namespace roadworks {

// A label with the designs' single-line border: one thin line in the colour
// of the windows' frames, whatever the text's colour, and the text from the
// first pixel inside it. A QFrame border would take the text's colour and
// indent the text, so that a caption that just fits loses its bottom.
class BorderedLabel : public QLabel
{
    Q_OBJECT

public:
    BorderedLabel(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace roadworks
