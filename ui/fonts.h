#pragma once

#include "sheets/design.h"

#include <QFont>

namespace roadworks {

// Maps each of the designs' Windows font families that is missing to the
// faces nearest to it (on Linux, Debian's), and makes "宋体" 9 pt the
// standard font of every window. Call once,
// after the application object exists.
void installFonts();

// The font of a design row: the standard font, in the row's family and at
// its size where it gives them.
QFont fontFor(const DesignFont &design);

} // namespace roadworks
