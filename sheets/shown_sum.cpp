/*
 * Keeps a running sum of numbers read from text; once it overflows, later additions cannot make it
 * finite again.
 */
#include "sheets/shown_sum.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"

#include <cmath>

namespace roadworks {

void ShownSum::add(std::string_view shownText) { m_sum += readnum(shownText); }

bool ShownSum::finite() const { return std::isfinite(m_sum); }

std::string ShownSum::shown() const { return finite() ? shownum(m_sum) : std::string(); }

} // namespace roadworks
