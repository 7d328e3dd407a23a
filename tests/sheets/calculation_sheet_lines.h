#pragma once

#include <string>
#include <vector>

namespace roadworks::testing {

// The lines of a calculation sheet's "输入" or "结果" section.
std::vector<std::string> sectionLines(const std::string &sheetText, const std::string &heading);

// A line cut at every " = ".
std::vector<std::string> parts(const std::string &line);

} // namespace roadworks::testing
