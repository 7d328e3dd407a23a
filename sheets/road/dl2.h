#pragma once

#include "sheets/sheet.h"

namespace roadworks {

const CalculatorSheet &dl2Sheet();

// One Calculate of dl2 on the working copy; says whether to warn.
bool calculateDl2(Steps &steps);

} // namespace roadworks
