#pragma once

#include <QString>

#include <string_view>

namespace roadworks {

// A design string or a field's UTF-8 text as Qt text, every character kept:
// unlike QString::fromUtf8, a leading U+FEFF stays, since a field's text is no
// file. The one conversion from the calculations' texts to the windows'.
QString qstr(std::string_view text);

// Text from a file or a user as a tooltip shows it, as typed: a tooltip takes
// text that looks like markup for markup ("<h1>", "<img src=…>"), so such a
// text is handed over escaped.
QString plainToolTip(const QString &text);

} // namespace roadworks
