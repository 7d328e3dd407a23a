#pragma once

#include "sheets/record.h"
#include "sheets/sheet.h"

#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// The calculation sheet (计算书) of one Calculate, as data: the heading (the
// sheet's title and the time of the Calculate; the inputs it read, as typed,
// with the number used where readnum reads the text only in part; the head
// of the results), then a table with one row per result and per whole number
// worked out on the way, in the order the steps wrote them, then the closing:
// the negative-result warning when it was given, with the results that were
// negative, or a refused Calculate's message instead of the table. The
// window, print and the PDF lay the table out as a table, roadcalc
// --explain as plain text in columns.
struct CalculationSheet {
    std::string heading; // whole lines, each ending in a line feed
    std::vector<CalculationRow> rows;
    std::string closing; // whole lines, or empty

    // Heading, the table in aligned columns (tableText), closing.
    std::string text() const;
};

struct Explained {
    Outcome outcome;
    CalculationSheet sheet;
    std::string text; // sheet.text()
};
Explained explain(const CalculatorSheet &sheet, const Texts &given, std::string_view when);

// The local date and time as a calculation sheet is headed: "2026-12-21 13:10:25".
std::string localTimeText();

} // namespace roadworks
