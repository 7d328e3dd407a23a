#pragma once

#include <string>
#include <string_view>

namespace roadworks {

// The number a field's text holds. Never fails.
// Takes UTF-8 text. After leading blanks (space, tab, U+3000) it reads an
// optional "-", decimal digits with at most one ".", and an optional exponent
// ("e" or "E", an optional sign, digits); it stops at the first character that
// cannot continue the number. Full-width digits, "．", "。" and "－" count as
// their ASCII twins. A text that does not begin with a number reads as 0, so do
// "inf", "nan", "+5" and "0x1". The value is the double nearest to the decimal
// read; a decimal beyond the double range reads as the largest finite double
// of its sign.
double readnum(std::string_view text);

// Whether readnum reads all of the text: it is one number with nothing but
// blanks around it, or it is empty or blank (which reads as 0 by design).
// False for "1,000", "12m", "abc" and "-", which readnum reads only in part.
bool readsEntirely(std::string_view text);

// readnum and readsEntirely of one text, in one reading of it.
struct NumberRead {
    double value = 0.0;
    bool entire = true;
};
NumberRead readnumFully(std::string_view text);

// The decimal readnum reads, digit for digit, before it is made a double:
// the value is digits × 10^exponent, negative when `negative`. No digits
// where the text holds no number.
struct DecimalRead {
    bool negative = false;
    std::string digits; // every digit read, zeros included, without the point
    long exponent = 0;
};
DecimalRead readDecimal(std::string_view text);

} // namespace roadworks
