/*
 * Gives access to the shared description of the tsldcl sheet.
 */
#pragma once

#include "sheets/sheet.h"

namespace roadworks {

const CalculatorSheet &tsldclSheet();

} // namespace roadworks
