#pragma once

#include "sheets/design.h"

#include <QFont>

namespace roadworks {

// Maps the designs' Windows font families to the Debian faces nearest to
// them, and makes "宋体" 9 pt the standard font of every window. Call once,
// after the application object exists.
void installFonts();

// The font of a design row: its own family and size, or the standard font.
QFont fontFor(const DesignFont &design);

} // namespace roadworks
