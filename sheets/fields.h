#pragma once

#include <functional>
#include <map>
#include <string>

namespace roadworks {

// A sheet's whole state: each text box's name and its text, in UTF-8.
using Fields = std::map<std::string, std::string, std::less<>>;

} // namespace roadworks
