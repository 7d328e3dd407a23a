/*
 * Runs a single cjsl calculation from FIELD=TEXT arguments and checks the text boxes it prints.
 * Each case gives the arguments and a few expected lines; the test body splits the output into key
 * and text pairs with parse, checks the complete sequence of keys, then looks up only the lines
 * the case names. A refused calculation, status 3, adds an error line to the output and the
 * refusal to standard error. The worked example serves as a base that other cases extend with
 * overriding fields.
 */
#include "run.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace roadworks {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Each output line split at its first "=".
Lines parse(const std::string &out)
{
    Lines lines;
    std::size_t start = 0;
    while (start < out.size()) {
        // Without a final line feed, end is npos; substr then cuts the oversized length at the end
        // of the text, and the last line is still taken.
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        const std::size_t equals = line.find('=');
        // Only the first "=" splits, so "zbpscd=a=b" gives zbpscd and "a=b". A line without one
        // becomes a key as a whole with a marker text, and so fails the key comparison instead of
        // vanishing.
        lines.emplace_back(line.substr(0, equals), equals == std::string::npos ? "<no =>" : line.substr(equals + 1));
        start = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
}

// A case: the arguments after "cjsl", and the lines expected among the output.
struct OnceCase {
    const char *tag;
    std::vector<std::string> fields;
    // Need not be complete: a field not listed here is checked for its presence and place, not for
    // its text.
    std::map<std::string, std::string> expected;
    int status = 0;
    std::string notes = ""; // on standard error, before any refusal
};

void PrintTo(const OnceCase &c, std::ostream *os) { *os << c.tag; }

const std::vector<std::string> kExample = {"cdmj=1000", "cscd=200", "rxdmj=500", "zbpscd=100"};

// The extra fields go last, and a later text for a field wins. With cdmj=50 the example's 1000 is
// replaced, and xlslqsl becomes 50 - 0.35 × 200 = -20.
std::vector<std::string> exampleWith(std::vector<std::string> extra)
{
    std::vector<std::string> args = kExample;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

class OneCalculate : public testing::TestWithParam<OnceCase>
{};

TEST_P(OneCalculate, prints_every_text_box_in_tab_order_then_warn)
{
    const OnceCase &c = GetParam();
    std::vector<std::string> args = {"cjsl"};
    args.insert(args.end(), c.fields.begin(), c.fields.end());
    const Result run = roadcalc(args);

    EXPECT_EQ(run.status, c.status) << run.err;
    const Lines lines = parse(run.out);
    std::vector<std::string> keys;
    for (const auto &[key, text] : lines)
        keys.push_back(key);
    std::vector<std::string> expectedKeys = kCjslTabOrder;
    expectedKeys.push_back("warn");
    if (c.status == 3)
        expectedKeys.push_back("error");
    // Compared as a sequence, so a missing, doubled or misplaced line fails here. The map built
    // next would hide order and duplicates.
    EXPECT_EQ(keys, expectedKeys);

    const std::map<std::string, std::string> got(lines.begin(), lines.end());
    for (const auto &[key, text] : c.expected)
        EXPECT_EQ(got.count(key) ? got.at(key) : "<missing>", text) << "line " << key;

    // Notes come before the refusal, and a case with neither must leave standard error empty.
    EXPECT_EQ(run.err, c.notes + (c.status == 3 ? "roadcalc: " + std::string(kBeyondRefusal) + "\n" : ""));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OneCalculate, testing::Values(
    OnceCase{"worked_example", kExample,
             {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}, {"xlsdw", "0.035"},
              {"pssl", "200"}, {"cssl", "200"}, {"zbpssl", "100"}, {"xlslqsl", "930"}, {"zlslqsl", "930"},
              {"xfcsl", "930"}, {"ehsssl", "1073.00"}, {"htsl", "1113"}, {"hnthjsl", "9.475"}, {"dbmjsl", "463"},
              {"sjsl", "463"}, {"xshntsl", "463"}, {"shtsl", "500"}, {"warn", "no"}}},
    OnceCase{"negative_result_warns", exampleWith({"cdmj=50"}),
             {{"xlslqsl", "-20"}, {"ehsssl", "123.00"}, {"warn", "yes"}}},
    OnceCase{"refused_calculate_leaves_the_texts_as_they_stood", exampleWith({"rxdmj=-1.7e308", "zbpscd=1e308"}),
             {{"cdmj", "1000"}, {"rxdmj", "-1.7e308"}, {"xlsdw", "0.035"}, {"pssl", ""}, {"xlslqsl", ""},
              {"ehsssl", ""}, {"hnthjsl", ""}, {"warn", "no"}, {"error", std::string(kBeyondRefusal)}}, 3},
    OnceCase{"empty_text_replaces_a_default", exampleWith({"xlsdw="}),
             {{"xlsdw", ""}, {"ehsssl", "1070.00"}, {"htsl", "1110"}}},
    OnceCase{"text_keeps_every_equals_sign_after_the_first", exampleWith({"zbpscd=a=b"}),
             {{"zbpscd", "a=b"}, {"zbpssl", "a=b"}, {"hnthjsl", "7.375"}}, 0,
             "roadcalc: 筑边平石长度：“a=b” 只能读作 0\n"},
    OnceCase{"later_text_for_a_field_wins", {"cdmj=1", "cscd=200", "cdmj=1000"}, {{"xlslqsl", "930"}}},
    OnceCase{"full_width_digits_pass_through_as_typed", {"cdmj=１０００", "cscd=200"},
             {{"cdmj", "１０００"}, {"xlslqsl", "930"}}},
    OnceCase{"no_fields_calculates_the_fresh_sheet", {},
             {{"cdmj", ""}, {"xlsdw", "0.035"}, {"xlslqsl", "0"}, {"ehsssl", "0.00"}, {"shtsl", ""}, {"warn", "no"}}}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

} // namespace
} // namespace roadworks
