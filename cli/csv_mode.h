#pragma once

#include "sheets/sheet.h"

#include <iosfwd>
#include <string_view>

namespace roadworks {

// roadcalc SHEET --csv FILE: one Calculate per row, streamed, so that a file
// of any length runs in constant memory. "-" reads in. Returns the exit
// status; throws UsageError for a file that cannot be read or is not the
// sheet's CSV, after writing the rows before the fault.
int runCsv(const CalculatorSheet &sheet, std::string_view path, std::istream &in, std::ostream &out, std::ostream &err);

} // namespace roadworks
