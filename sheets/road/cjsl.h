#pragma once

#include "sheets/sheet.h"

namespace roadworks {

// Road works without separator strip.
const CalculatorSheet &cjslSheet();

} // namespace roadworks
