#pragma once

#include "sheets/design.h"

#include <QString>

class QWidget;

namespace roadworks {

// A control's tag text, which the program reads and writes, and its text
// colour as the designs give it.
QString tag(const QWidget &control);
void setTag(QWidget &control, const QString &text);

Bgr foreColor(const QWidget &control);
void setForeColor(QWidget &control, Bgr bgr);

} // namespace roadworks
