// What Excel and WPS save: GB18030 on a Chinese Windows, UTF-8 with a
// byte-order mark otherwise; and the mark on the way out, so that Excel shows
// every character of roadcalc's output.

#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace roadworks {
namespace {

// Windows converts GB18030 as its code page 54936; Wine 8, under which the
// Windows build is tested, has no such code page, and its cases are skipped.
bool gb18030Missing()
{
#ifdef _WIN32
    return !IsValidCodePage(54936);
#else
    return false;
#endif
}
const char *const kNoGb18030 = "this Windows has no GB18030 code page (54936)";

const std::string kMark = "\xEF\xBB\xBF";

// Sections with Chinese labels and captions, as an estimator keeps them.
const std::string kSections =
    "桩号,车道面积,侧石长度,人行道面积,筑边平石长度,备注\n"
    "K0+000～K0+120,1000,200,500,100,北侧加宽\n"
    "K0+120～K0+300,50,200,20,100,\"交叉口，渠化\"\n";

// The text converted by the iconv program, as another tool would save it.
std::string iconvProgram(const std::string &text, const std::string &to)
{
    const std::string in = writeFile("iconv_in.csv", text);
    const std::string out = temporaryPath("iconv_out.csv");
    EXPECT_EQ(std::system(("iconv -f UTF-8 -t " + to + " '" + in + "' >'" + out + "'").c_str()), 0);
    std::ifstream file(out, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(Gb18030, a_file_that_is_not_utf8_is_read_as_gb18030_with_a_note)
{
    if (gb18030Missing())
        GTEST_SKIP() << kNoGb18030;
    const std::string gb = iconvProgram(kSections, "GB18030");
    ASSERT_NE(gb, kSections);
    const std::string path = writeFile("sections-gb18030.csv", gb);
    const Result utf8 = roadcalc({"cjsl", "--csv", "-", "--encoding", "utf-8"}, kSections);
    ASSERT_EQ(utf8.status, 0) << utf8.err;

    const Result run = roadcalc({"cjsl", "--csv", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kMark + utf8.out);
    std::string labelNote = utf8.err;
    labelNote.replace(labelNote.find("standard input"), 14, path);
    EXPECT_EQ(run.err, "roadcalc: " + path +
                           ", line 1: not UTF-8, so the whole file is read as GB18030 (--encoding chooses)\n" +
                           labelNote);
    EXPECT_NE(run.err.find("'桩号', '备注'"), std::string::npos) << run.err;

    const Result chosen = roadcalc({"cjsl", "--encoding", "gb18030", "--csv", path, "--no-bom"});
    EXPECT_EQ(chosen.out, utf8.out);
    EXPECT_EQ(chosen.err.find("not UTF-8"), std::string::npos) << chosen.err;

    const Result refused = roadcalc({"cjsl", "--csv", path, "--encoding", "utf-8"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(path + ", line 1: invalid UTF-8\n"), std::string::npos) << refused.err;
}

// Bytes that are neither UTF-8 nor GB18030, after lines that are GB18030.
struct BadGbCase {
    const char *tag;
    std::string tail;
    std::string message;
};

void PrintTo(const BadGbCase &c, std::ostream *os) { *os << c.tag; }

class BadGb18030 : public testing::TestWithParam<BadGbCase>
{};

TEST_P(BadGb18030, is_a_usage_error_on_its_line_after_the_rows_before_it)
{
    if (gb18030Missing())
        GTEST_SKIP() << kNoGb18030;
    const BadGbCase &c = GetParam();
    const std::string good = iconvProgram("桩号,cdmj\n甲,1\n", "GB18030");
    const Result run = roadcalc({"cjsl", "--csv", "-"}, good + c.tail);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("standard input, line 3: " + c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n', run.out.find('\n') + 1) + 1),
              roadcalc({"cjsl", "--csv", "-", "--no-bom"}, good).out.replace(0, 0, kMark));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BadGb18030, testing::Values(
    BadGbCase{"byte_no_character_starts_with", "\xFF,1\n", "invalid UTF-8 and invalid GB18030\n"},
    BadGbCase{"second_byte_out_of_range", "\xB0\x7F,1\n", "invalid UTF-8 and invalid GB18030\n"},
    BadGbCase{"unassigned_four_bytes", "\xFE\x39\xFE\x39,1\n", "invalid UTF-8 and invalid GB18030\n"},
    BadGbCase{"cut_short_at_the_end", "\xB0", "invalid UTF-8 and invalid GB18030 (a character cut short at the end)"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Gb18030, its_own_byte_order_mark_is_taken_off)
{
    if (gb18030Missing())
        GTEST_SKIP() << kNoGb18030;
    const Result run = roadcalc({"cjsl", "--csv", "-", "--encoding", "gb18030"},
                                "\x84\x31\x95\x33"
                                "cdmj\n1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, roadcalc({"cjsl", "--csv", "-", "--bom"}, "cdmj\n1\n").out);
}

TEST(Gb18030, beyond_the_first_64_kib_needs_to_be_chosen)
{
    if (gb18030Missing())
        GTEST_SKIP() << kNoGb18030;
    // Plain ASCII up to the window's end: the file is taken for UTF-8.
    std::string ascii = "name,cdmj\n";
    while (ascii.size() < (std::size_t{1} << 16))
        ascii += "K0+000,1\n";
    const std::string input = iconvProgram(ascii + "北侧,2\n", "GB18030");
    const long long lastLine = static_cast<long long>(std::count(ascii.begin(), ascii.end(), '\n')) + 1;

    const Result taken = roadcalc({"cjsl", "--csv", "-"}, input);
    EXPECT_EQ(taken.status, 2);
    EXPECT_NE(taken.err.find("line " + std::to_string(lastLine) +
                             ": invalid UTF-8; the file was read as UTF-8, "
                             "as its first 64 KiB are (--encoding gb18030"),
              std::string::npos)
        << taken.err;
    const Result chosen = roadcalc({"cjsl", "--csv", "-", "--encoding", "gb18030"}, input);
    EXPECT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_NE(chosen.out.find("\n北侧,2,"), std::string::npos);
}

// Whether the output starts with a byte-order mark.
struct MarkCase {
    const char *tag;
    std::string input;
    std::vector<std::string> options;
    bool mark;
};

void PrintTo(const MarkCase &c, std::ostream *os) { *os << c.tag; }

class ByteOrderMark : public testing::TestWithParam<MarkCase>
{};

TEST_P(ByteOrderMark, goes_out_when_the_input_had_one_or_was_gb18030_unless_chosen)
{
    const MarkCase &c = GetParam();
    if (gb18030Missing() && std::find(c.options.begin(), c.options.end(), "gb18030") != c.options.end())
        GTEST_SKIP() << kNoGb18030;
    const Result run = cjslCsv(c.input, c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.starts_with(kMark), c.mark);
    EXPECT_EQ(run.out.substr(c.mark ? kMark.size() : 0), roadcalc({"cjsl", "--csv", "-"}, "cdmj\n1\n").out);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ByteOrderMark, testing::Values(
    MarkCase{"none_in_none_out", "cdmj\n1\n", {}, false},
    MarkCase{"one_in_one_out", kMark + "cdmj\n1\n", {}, true},
    MarkCase{"gb18030_in_one_out", "cdmj\n1\n", {"--encoding", "gb18030"}, true},
    MarkCase{"asked_for", "cdmj\n1\n", {"--bom"}, true},
    MarkCase{"declined", kMark + "cdmj\n1\n", {"--no-bom"}, false},
    MarkCase{"declined_for_gb18030", "cdmj\n1\n", {"--encoding", "gb18030", "--no-bom"}, false},
    MarkCase{"the_later_choice_wins", "cdmj\n1\n", {"--no-bom", "--bom"}, true}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Options, stand_before_or_after_the_file_alike)
{
    const std::string input = "桩号,cdmj,cscd\nK0,1000,200\n";
    const Result expected = roadcalc({"cjsl", "--csv", "-", "--total", "--captions", "--bom"}, input);
    ASSERT_EQ(expected.status, 0) << expected.err;
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"cjsl", "--total", "--captions", "--bom", "--csv", "-"},
             {"cjsl", "--captions", "--csv", "-", "--bom", "--total"},
             {"cjsl", "--bom", "--total", "--csv", "-", "--captions", "--encoding", "utf-8"}}) {
        const Result run = roadcalc(args, input);
        const bool chosen = std::find(args.begin(), args.end(), "--encoding") != args.end();
        EXPECT_EQ(run.out, expected.out) << args[1];
        EXPECT_EQ((chosen ? utf8Note(input) : "") + run.err, expected.err) << args[1];
    }
}

} // namespace
} // namespace roadworks
