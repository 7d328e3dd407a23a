#pragma once

#include "sheets/sheet.h"

namespace roadworks {

const CalculatorSheet &jtgclSheet();

// One Calculate of jtgcl on the working copy; says whether to warn.
bool calculateJtgcl(Steps &steps);

} // namespace roadworks
