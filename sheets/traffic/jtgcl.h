/*
 * Gives callers the one shared sheet of the jtgcl window.
 */
#pragma once

#include "sheets/sheet.h"

namespace roadworks {

const CalculatorSheet &jtgclSheet();

} // namespace roadworks
