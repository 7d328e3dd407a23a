#pragma once

#include <QString>

#include <string_view>

namespace roadworks {

// A design string or a field's UTF-8 text as Qt text, every character kept:
// unlike QString::fromUtf8, a leading U+FEFF stays, since a field's text is no
// file. The one conversion from the calculations' texts to the windows'.
QString qstr(std::string_view text);

} // namespace roadworks
