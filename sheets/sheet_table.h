#pragma once

#include "sheets/sheet.h"

#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// One text box as a row of a spreadsheet: its group (机动车道, or empty), its
// caption, its value and its unit. The value is the number readnum reads from
// the text, as shownum writes it ("." as the decimal point, no thousands
// separator), so that it pastes as a number cell; a blank text gives none.
struct TableRow {
    std::string group;
    std::string caption;
    std::string value;
    std::string unit;
};

// The sheet's text boxes in Tab order, after a row of column heads.
std::vector<TableRow> sheetTable(const CalculatorSheet &sheet, const Texts &texts);

// The rows as text/plain: cells between tabs, a line feed after each row. A
// note, when there is one, is the first line, alone.
std::string tabSeparated(const std::vector<TableRow> &rows, std::string_view note = {});

// The rows as a text/html document holding one table, the heads in <th>;
// each value also as the number attributes spreadsheets read whatever
// their locale's decimal sign. A note is the first row, one cell across.
std::string htmlTable(const std::vector<TableRow> &rows, std::string_view note = {});

} // namespace roadworks
