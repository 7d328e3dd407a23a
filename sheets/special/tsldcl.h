#pragma once

#include "sheets/sheet.h"

namespace roadworks {

const CalculatorSheet &tsldclSheet();

// One Calculate of tsldcl on the working copy; says whether to warn.
bool calculateTsldcl(Steps &steps);

} // namespace roadworks
