#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace roadworks {

// A sheet's whole state: each text box's name and its text, in UTF-8.
using Fields = std::map<std::string, std::string, std::less<>>;

// Whether a text is empty or spaces and tabs only, as Clear leaves a field.
inline bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A field's text as a calculation sheet writes it, with its unit after it
// when it has one: a blank text as "（空）", without a unit.
inline std::string writtenText(const std::string &text, const std::string &unit = {})
{
    if (isBlank(text))
        return "（空）";
    return unit.empty() ? text : text + " " + unit;
}

} // namespace roadworks
