/*
 * Gives access to the sheet that separates motor and non-motor lanes.
 */
#pragma once

#include "sheets/sheet.h"

namespace roadworks {

const CalculatorSheet &dl2Sheet();

} // namespace roadworks
