#pragma once

#include <optional>
#include <string_view>

namespace roadworks::testing {

// The value of a formula in numbers as a calculation sheet writes it, worked
// out apart from the program: decimal numbers (with an exponent, a leading
// "-" inside parentheses), + − × ÷ with the usual precedence, left to right,
// parentheses, and 取整(…) to the nearest whole number, a half to even. One
// IEEE double operation per operator. Nothing when the text is no such formula.
std::optional<double> evaluateFormula(std::string_view text);

} // namespace roadworks::testing
