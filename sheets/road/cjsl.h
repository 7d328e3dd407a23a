#pragma once

#include "sheets/sheet.h"

namespace roadworks {

// Road works without separator strip.
const CalculatorSheet &cjslSheet();

// One Calculate of cjsl on the working copy; says whether to warn.
bool calculateCjsl(Steps &steps);

} // namespace roadworks
