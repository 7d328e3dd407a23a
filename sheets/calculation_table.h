#pragma once

#include "sheets/record.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// The heads of the calculation sheet's table.
inline constexpr std::string_view kTableHeads[] = {"序号", "项目", "计算式", "工程量", "单位"};

// How wide a plain-text calculation sheet is, in columns (a CJK character
// takes two): as a text file shows it without scrolling.
inline constexpr std::size_t kSheetTextColumns = 100;

// A formula cut where a line may break: after each operator and its blank
// ("1000 − ", "200 × ", "0.35"), never inside a name or a number. The pieces
// joined give the formula back.
std::vector<std::string> formulaPieces(std::string_view formula);

// The rows as plain text in aligned columns under a line of heads, at most
// `columns` wide where the longest piece of a formula allows: a formula
// wraps at its operators, each continuation indented under the 计算式
// column; its numbers follow on a line of their own.
std::string tableText(const std::vector<CalculationRow> &rows, std::size_t columns = kSheetTextColumns);

// Any table as plain text in the same way, without wrapping: each column as
// wide as its widest cell (a CJK character two columns), the heads, a rule,
// then a line per row.
std::string columnsText(const std::vector<std::string> &heads, const std::vector<std::vector<std::string>> &rows);

} // namespace roadworks
