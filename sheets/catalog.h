#pragma once

#include "sheets/design.h"
#include "sheets/main/form1.h"
#include "sheets/reference/reference.h"
#include "sheets/sheet.h"

#include <span>
#include <string_view>

namespace roadworks {

enum class WindowKind { Main, Calculator, Reference };

// One window of the program, as everything that walks the windows sees it:
// the program itself, the window tests, the monkey, the soak, the screenshot
// tool and roadcalc's help.
struct CatalogEntry {
    std::string_view name;
    WindowKind kind;
    const WindowDesign *design;
    const CalculatorSheet *sheet = nullptr; // a calculator sheet's commands and calculation
    std::string_view menuEntry;             // the menu action that opens it; empty for Form1
    std::string_view clockLabel;            // the label its clock sets; empty: it has no clock
};

// Every window: Form1 first, then the others in the order of its menu.
std::span<const CatalogEntry> everyWindow();

// The window of that name, or null.
const CatalogEntry *findWindow(std::string_view name);

// Every calculator sheet, in the order of the main window's menu.
std::span<const CalculatorSheet *const> calculatorSheets();

// The calculator sheet of that window name, or null.
const CalculatorSheet *findSheet(std::string_view name);

} // namespace roadworks
