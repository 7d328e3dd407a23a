#pragma once

// What the calculate fuzz target and the monkey expect of each calculator
// sheet: what it writes, which of those it tests for a negative value, and
// the messages it may refuse with. From the sheets' own descriptions, not
// from their code. A sheet of the catalog without its entry here fails
// sheet_tests.

#include <set>
#include <string_view>
#include <vector>

namespace roadworks::fuzz {

inline constexpr std::string_view kDoubleRange = "计算结果超出数值范围，请检查输入！";

struct Expectations {
    std::string_view sheet;
    std::set<std::string_view> results;
    std::set<std::string_view> testedForNegative;
    std::set<std::string_view> refusals;
};

inline const std::vector<Expectations> &everySheetsExpectations()
{
    static const std::vector<Expectations> all{
        {"cjsl",
         {"xlslqsl", "zlslqsl", "xfcsl", "ehsssl", "htsl", "dbmjsl", "sjsl", "xshntsl", "shtsl", "pssl", "cssl",
          "zbpssl", "hnthjsl"},
         {"xlslqsl", "zlslqsl", "xfcsl", "dbmjsl"},
         {kDoubleRange}},
        {"dl2",
         {"Text6", "Text8", "Text10", "Text12", "Text14", "Text16", "Text18", "Text20", "Text22", "Text24", "Text27",
          "Text28", "Text29", "Text30", "Text32", "Text34", "Text36", "Text38"},
         {"Text6", "Text8", "Text10", "Text12", "Text14", "Text16", "Text18", "Text20", "Text22", "Text24", "Text27",
          "Text28", "Text29", "Text30", "Text32", "Text34", "Text36", "Text38"},
         {kDoubleRange}},
        {"jtgcl", {"Text7", "Text8", "Text9", "Text10", "Text11"}, {}, {kDoubleRange}},
        {"tsldcl",
         {"Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16"},
         {},
         {kDoubleRange}},
    };
    return all;
}

// The expectations of that sheet, or null.
inline const Expectations *expectationsOf(std::string_view sheet)
{
    for (const Expectations &e : everySheetsExpectations())
        if (e.sheet == sheet)
            return &e;
    return nullptr;
}

} // namespace roadworks::fuzz
