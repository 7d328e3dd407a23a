/*
 * Cuts the text of a calculation sheet into the pieces that tests compare: the lines below a
 * heading, and the parts of a line.
 */
#include "calculation_sheet_lines.h"

namespace roadworks::testing {

std::vector<std::string> sectionLines(const std::string &sheetText, const std::string &heading)
{
    std::vector<std::string> lines;
    std::size_t at = sheetText.find("\n" + heading + "\n");
    if (at == std::string::npos)
        return lines;
    at += heading.size() + 2;
    // A section ends at the first blank line or with the text.
    while (at < sheetText.size() && sheetText[at] != '\n') {
        const std::size_t end = sheetText.find('\n', at);
        lines.push_back(sheetText.substr(at, end - at));
        at = end == std::string::npos ? sheetText.size() : end + 1;
    }
    return lines;
}

std::vector<std::string> parts(const std::string &line)
{
    static const std::string kEquals = " = ";
    std::vector<std::string> cut;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(kEquals, start)) != std::string::npos; start = at + kEquals.size())
        cut.push_back(line.substr(start, at - start));
    // The rest is added even when empty, so callers can take front().
    cut.push_back(line.substr(start));
    return cut;
}

} // namespace roadworks::testing
