#pragma once

#include "sheets/sheet.h"

#include <string>
#include <string_view>

namespace roadworks {

// One Calculate with its calculation sheet (计算书): the sheet's title and the
// time of the Calculate; the inputs it read, as typed, with the number used
// where readnum reads the text only in part; each result on one line,
// "caption = formula in captions = formula in numbers = text as shown unit",
// in the order the steps wrote them; the negative-result warning when it was
// given, with the results that were negative. A refused Calculate gives its
// message instead of results. The same text in the window, in print and in
// roadcalc --explain.
struct Explained {
    Outcome outcome;
    std::string text;
};
Explained explain(const CalculatorSheet &sheet, const Texts &given, std::string_view when);

// The local date and time as a calculation sheet is headed: "2026-12-21 13:10:25".
std::string localTimeText();

} // namespace roadworks
