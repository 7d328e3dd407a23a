#pragma once

#include <cstdint>
#include <string>

namespace roadworks {

// The general display of a number as field text.
// Rounds a finite double to 15 significant digits (ties of the exact binary
// value to even) and drops trailing zeros and a bare point. Magnitudes from
// 1E-5 up to below 1E+15 show in plain decimals, others as "1.5E+20" or
// "2.5E-07". Never "-0", never a thousands separator, always "."; the text reads
// back through readnum to the value shown. Infinity and NaN show as "0" (no
// sheet writes them: a calculation refuses such a value first).
std::string shownum(double value);

// A number as the formulas of a calculation sheet write it: as shownum shows
// it when that text reads back through readnum to the very same double, else
// the shortest decimal that does, at most seventeen significant digits laid
// out as shownum lays out its fifteen ("1.0000000000000002",
// "8.099698359926404E+15", "1.7976931348623157E+308"), so that a formula's
// numbers give its result exactly and never read as an infinity. Infinity and
// NaN show as shownum shows them.
std::string shownumExact(double value);

// A short whole number as its plain decimal digits: 200 -> "200".
std::string shownum(std::int16_t value);

} // namespace roadworks
