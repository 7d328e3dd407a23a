#pragma once

#include "sheets/design.h"
#include "sheets/reference/reference.h"
#include "sheets/sheet.h"

#include <span>
#include <string_view>

namespace roadworks {

// Every calculator sheet, in the order of the main window's menu.
std::span<const CalculatorSheet *const> calculatorSheets();

// The calculator sheet of that window name, or null.
const CalculatorSheet *findSheet(std::string_view name);

} // namespace roadworks
