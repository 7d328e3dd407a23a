#pragma once

#include <string>

namespace roadworks {

// A number as the calculation sheet writes a text that holds one (a result
// as its field shows it, an input copied on): the text itself, or, where it
// has more than seventeen significant digits (a display pattern writes every
// digit of a large value) or an IEEE reader would take it for an infinity
// ("1.79769313486232E+308", "1e400"), the shortest text that gives readnum's
// value back exactly (shownumExact). Takes a text that readnum reads entirely.
std::string sheetNumber(const std::string &text);

// The field's text as the calculation sheet's 工程量 writes it: "（空）" for a
// blank, sheetNumber of a number, else the text quoted as typed ("abc").
std::string sheetQuantity(const std::string &text);

// Whether the text is a number, all of it: not blank, read entirely.
bool holdsNumber(const std::string &text);

} // namespace roadworks
