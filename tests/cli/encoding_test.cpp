// What Excel and WPS save: GB18030 on a Chinese Windows, UTF-8 with a
// byte-order mark otherwise; and the mark on the way out, so that Excel shows
// every character of roadcalc's output.

#include "cli/csv.h"
#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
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
    // Asks the system at run time, because the same Windows build may run where the code page is
    // absent.
    return !IsValidCodePage(54936);
#else
    return false;
#endif
}
// Shared by every skip in these tests, so that a skipped case gives the same reason everywhere.
const char *const kNoGb18030 = "this Windows has no GB18030 code page (54936)";

// U+FEFF in UTF-8, three bytes. Tests put it before input, expect it before output, and use its
// size to cut it off again.
const std::string kMark = "\xEF\xBB\xBF";

// Sections with Chinese labels and captions, as an estimator keeps them.
const std::string kSections =
    "桩号,车道面积,侧石长度,人行道面积,筑边平石长度,备注\n"
    "K0+000～K0+120,1000,200,500,100,北侧加宽\n"
    "K0+120～K0+300,50,200,20,100,\"交叉口，渠化\"\n";

// The text converted by the iconv program, as another tool would save it.
std::string iconvProgram(const std::string &text, const std::string &to)
{
    // The conversion goes through files and needs an iconv program on the path. Both file names
    // are fixed, so a caller should take the returned string and not rely on the files after
    // another call.
    const std::string in = writeFile("iconv_in.csv", text);
    const std::string out = temporaryPath("iconv_out.csv");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a string. After a failed conversion the caller therefore goes on with whatever
    // was written.
    EXPECT_EQ(std::system(("iconv -f UTF-8 -t " + to + " '" + in + "' >'" + out + "'").c_str()), 0);
    // Binary mode keeps the bytes as they are; text mode on Windows would change line ends.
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
    // Guards the premise: if the conversion had left the text alone, the runs below would only
    // test UTF-8.
    ASSERT_NE(gb, kSections);
    const std::string path = writeFile("sections-gb18030.csv", gb);
    // The reference run: same text, encoding chosen, so its standard error holds the note on the
    // labels and nothing about detection.
    const Result utf8 = roadcalc({"cjsl", "--csv", "-", "--encoding", "utf-8"}, kSections);
    ASSERT_EQ(utf8.status, 0) << utf8.err;

    const Result run = roadcalc({"cjsl", "--csv", path});
    EXPECT_EQ(run.status, 0) << run.err;
    // The input had no mark, but text converted from GB18030 goes out with one.
    EXPECT_EQ(run.out, kMark + utf8.out);
    std::string labelNote = utf8.err;
    // The reference read standard input and this run reads a file, so the name is swapped; 14 is
    // the length of "standard input". If the note were absent, find would give npos and replace
    // would throw, which fails the test.
    labelNote.replace(labelNote.find("standard input"), 14, path);
    // Fixes the order too: the note on the encoding comes before the note on the labels.
    EXPECT_EQ(run.err, "roadcalc: " + path +
                           ", line 1: not UTF-8, so the whole file is read as GB18030 (--encoding chooses)\n" +
                           labelNote);
    // Names the two columns that are no fields. The captions between them, such as 车道面积, are
    // recognised and must not be listed.
    EXPECT_NE(run.err.find("'桩号', '备注'"), std::string::npos) << run.err;

    // With the encoding chosen there is nothing to announce, and --no-bom removes the one
    // difference from the UTF-8 output.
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
    // The Chinese header is not valid UTF-8, so the input is taken for GB18030 before the tail is
    // reached; this is why the message can rule out both encodings.
    const std::string good = iconvProgram("桩号,cdmj\n甲,1\n", "GB18030");
    const Result run = roadcalc({"cjsl", "--csv", "-"}, good + c.tail);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("standard input, line 3: " + c.message), std::string::npos) << run.err;
    // Cuts the output after its second line break, leaving the header and the row before the
    // fault. With fewer lines the inner find gives npos, the length wraps to 0 and the comparison
    // fails. Whatever follows the second line is not compared.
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
    // The four bytes are U+FEFF in GB18030. Left in place they would become part of the first
    // label, and cdmj would not be recognised.
    const Result run = roadcalc({"cjsl", "--csv", "-", "--encoding", "gb18030"},
                                "\x84\x31\x95\x33"
                                "cdmj\n1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The reference asks for a mark with --bom, since GB18030 input gets one on output by default.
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
    // ASCII is the same in GB18030, so the conversion changes only the last line and the window
    // stays plain ASCII.
    const std::string input = iconvProgram(ascii + "北侧,2\n", "GB18030");
    // One more than the line breaks before it, because the Chinese row comes right after the last
    // of them.
    const long long lastLine = static_cast<long long>(std::count(ascii.begin(), ascii.end(), '\n')) + 1;

    const Result taken = roadcalc({"cjsl", "--csv", "-"}, input);
    EXPECT_EQ(taken.status, 2);
    // The message has to give both the line and the way out, since a user sees a file refused that
    // a shorter one of the same kind would not be.
    EXPECT_NE(taken.err.find("line " + std::to_string(lastLine) +
                             ": invalid UTF-8; the file was read as UTF-8, "
                             "as its first 64 KiB are (--encoding gb18030"),
              std::string::npos)
        << taken.err;
    const Result chosen = roadcalc({"cjsl", "--csv", "-", "--encoding", "gb18030"}, input);
    EXPECT_EQ(chosen.status, 0) << chosen.err;
    // The label column, which is no field, is copied in front of the fields, so the row starts
    // with the Chinese text.
    EXPECT_NE(chosen.out.find("\n北侧,2,"), std::string::npos);
}

// Whether the output starts with a byte-order mark.
struct MarkCase {
    const char *tag;
    std::string input;
    std::vector<std::string> options;
    // The expected answer for the first bytes of the output; the rest must be the same in every
    // case.
    bool mark;
};

void PrintTo(const MarkCase &c, std::ostream *os) { *os << c.tag; }

class ByteOrderMark : public testing::TestWithParam<MarkCase>
{};

TEST_P(ByteOrderMark, goes_out_when_the_input_had_one_or_was_gb18030_unless_chosen)
{
    const MarkCase &c = GetParam();
    // Only the cases that ask for GB18030 depend on the code page, so the others still run where
    // it is absent.
    if (gb18030Missing() && std::find(c.options.begin(), c.options.end(), "gb18030") != c.options.end())
        GTEST_SKIP() << kNoGb18030;
    const Result run = cjslCsv(c.input, c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.starts_with(kMark), c.mark);
    // Once the mark is cut off, the output must equal that of the plain input: neither the options
    // nor the input's own mark may change anything else.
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
    // The Chinese label makes the input more than ASCII, so a run without --encoding adds its note
    // on the encoding.
    const std::string input = "桩号,cdmj,cscd\nK0,1000,200\n";
    const Result expected = roadcalc({"cjsl", "--csv", "-", "--total", "--captions", "--bom"}, input);
    ASSERT_EQ(expected.status, 0) << expected.err;
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"cjsl", "--total", "--captions", "--bom", "--csv", "-"},
             {"cjsl", "--captions", "--csv", "-", "--bom", "--total"},
             {"cjsl", "--bom", "--total", "--csv", "-", "--captions", "--encoding", "utf-8"}}) {
        const Result run = roadcalc(args, input);
        // A chosen encoding silences that note. utf8Note(input) is put in front for such a run, so
        // that one expected text serves all three orders.
        const bool chosen = std::find(args.begin(), args.end(), "--encoding") != args.end();
        // The first option differs in each list, so args[1] is enough to tell which order failed.
        EXPECT_EQ(run.out, expected.out) << args[1];
        EXPECT_EQ((chosen ? utf8Note(input) : "") + run.err, expected.err) << args[1];
    }
}

// Detection without a byte-order mark: said once on standard error when the
// input holds more than ASCII, and where the bytes read as UTF-8 and as
// GB18030 alike, the reading that gives Chinese text.
struct DetectCase {
    const char *tag;
    std::string input;
    std::string text; // what the input stands for, in UTF-8
    bool mark;        // a mark on the output: the input had one, was GB18030 or holds other letters
    // The note on the encoding alone, or empty where none is due; notes on labels come from the
    // reference run.
    std::string note;
};

void PrintTo(const DetectCase &c, std::ostream *os) { *os << c.tag; }

class Detection : public testing::TestWithParam<DetectCase>
{};

TEST_P(Detection, says_once_what_the_input_is_read_as)
{
    const DetectCase &c = GetParam();
    // Goes by the note, because these cases leave the encoding to detection and the note tells
    // which ones end in GB18030.
    if (gb18030Missing() && c.note.find("GB18030") != std::string::npos)
        GTEST_SKIP() << kNoGb18030;
    // The reference is given the meant text with both encoding and mark chosen, so it detects
    // nothing. Its output is then what correct detection must lead to.
    const std::vector<std::string> utf8 = {"cjsl", "--csv", "-", "--encoding", "utf-8", c.mark ? "--bom" : "--no-bom"};
    const Result expected = roadcalc(utf8, c.text);
    const Result run = roadcalc({"cjsl", "--csv", "-"}, c.input);
    EXPECT_EQ(run.status, expected.status) << run.err;
    EXPECT_EQ(run.out, expected.out);
    // The encoding note must come first and exactly once; a repeated or misplaced one breaks the
    // equality.
    EXPECT_EQ(run.err, c.note + expected.err);
}

// "小一路" and "十一路" in GBK are valid UTF-8 too, as "Сһ·" and "ʮһ·".
const std::string kGbkRoads = "label,cdmj\n\xD0\xA1\xD2\xBB\xC2\xB7,1\n\xCA\xAE\xD2\xBB\xC2\xB7,2\n";
// The meaning of the GBK bytes above. If they were taken for UTF-8, the labels would come out as
// other letters and differ from this.
const std::string kRoads = "label,cdmj\n小一路,1\n十一路,2\n";
const std::string kReadAsUtf8 = "roadcalc: standard input: no byte-order mark; read as UTF-8 (--encoding chooses)\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Detection, testing::Values(
    DetectCase{"ascii_says_nothing", "cdmj,cscd\n1000,200\n", "cdmj,cscd\n1000,200\n", false, ""},
    DetectCase{"utf8_with_its_mark_says_nothing", kMark + kSections, kSections, true, ""},
    DetectCase{"utf8_without_a_mark_is_said", kSections, kSections, false, kReadAsUtf8},
    DetectCase{"utf8_chinese_that_is_also_gb18030_stays_utf8", "桩号,cdmj\nK0,1\n", "桩号,cdmj\nK0,1\n", false,
               kReadAsUtf8},
    // Found by fuzzing: roadcalc's own output, read again, must read as it was written.
    DetectCase{"utf8_with_a_korean_syllable_that_is_also_gb18030_stays_utf8", "桩号,cdmj\n交叉口뼌渠化,1\n",
               "桩号,cdmj\n交叉口뼌渠化,1\n", false, kReadAsUtf8},
    DetectCase{"gbk_that_is_also_utf8_reads_as_chinese", kGbkRoads, kRoads, true,
               "roadcalc: standard input: valid as UTF-8 and as GB18030; read as GB18030, which gives Chinese text "
               "where UTF-8 gives other letters (--encoding chooses)\n"},
    DetectCase{"gbk_that_is_not_utf8_as_before", "label,cdmj\n\xB1\xB1,1\n", "label,cdmj\n北,1\n", true,
               "roadcalc: standard input, line 2: not UTF-8, so the whole file is read as GB18030 (--encoding chooses)\n"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// Found by fuzzing: the output leaves out the header cells that name fields
// by caption, and what is left ("筑边平石ꕿ度", a Vai syllable in it) gave
// more Chinese as GB18030 than as UTF-8. A UTF-8 input with letters that are
// not East Asian gives its output a mark; one of East Asian text alone needs
// none, as no reading gives more Chinese than it does.
TEST(Detection, reads_the_output_again_as_it_was_written)
{
    const struct {
        std::string input;
        bool mark;
    } cases[] = {
        {"桩号,车道面积,侧石长度,筑边平石\xEA\x95\xBF度\nK0,1000,200,100\n", true},
        {"label,车道面积\nМосква路,1000\n", true},
        {"桩号,cdmj\n交叉口뼌渠化,1\n", false},
        {kSections, false},
    };
    for (const auto &c : cases) {
        const Result run = roadcalc({"cjsl", "--csv", "-"}, c.input);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.starts_with(kMark), c.mark) << c.input;
        const Result again = roadcalc({"cjsl", "--csv", "-"}, run.out);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, run.out) << c.input;
        EXPECT_EQ(again.err.find("GB18030"), std::string::npos) << again.err;
    }
}

// The line of the first byte that is not UTF-8, after ASCII lines of every
// length, so that the line feeds fall everywhere in the eight bytes that
// detection looks at together.
TEST(Detection, names_the_line_of_the_first_byte_that_is_not_utf8)
{
    if (gb18030Missing())
        GTEST_SKIP() << kNoGb18030;
    for (std::size_t length = 0; length < 18; ++length) {
        std::string input = "label,cdmj\n";
        for (int row = 0; row < 3; ++row)
            input += std::string(length, 'x') + ",1\n";
        const Result run = roadcalc({"cjsl", "--csv", "-"}, input + "\xB1\xB1,1\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.starts_with("roadcalc: standard input, line 5: not UTF-8")) << length << ": " << run.err;
    }
}

TEST(Detection, gives_way_to_the_encoding_chosen)
{
    // The same bytes that detection reads as Chinese. An explicit choice must win even where it
    // gives the less likely text, and without any remark.
    const Result run = roadcalc({"cjsl", "--csv", "-", "--encoding", "utf-8"}, kGbkRoads);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nСһ·,1,"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("read as"), std::string::npos) << run.err;
}

// UTF-16 as Excel saves "Unicode 文本": a byte-order mark, code units of
// two bytes in the mark's order.
std::string utf16(const std::string &utf8, bool bigEndian)
{
    // The mark is written by hand in the chosen order; the code units after it go through the
    // lambda.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto unit = [&](char32_t u) {
        // Takes one 16-bit unit, so code points above FFFF must be split before they get here.
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    // Expects valid UTF-8: the lead byte alone sets how many bytes are taken, and the continuation
    // bytes are not checked.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E7 in a group of three gives 7.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x10000) {
            unit(c);
        } else {
            // A surrogate pair carries 20 bits, ten in each half. U+20000 less 0x10000 is 0x10000,
            // which gives D840 and then DC00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// Tab-separated, with CRLF, as Excel's "Unicode 文本" is; the output is CSV.
const std::string kTabSections =
    "桩号\t车道面积\t侧石长度\t备注\r\n"
    "K0+000～K0+120\t1000\t200\t北侧加宽\r\n"
    "K0+120～K0+300\t50\t200\t\"交叉口，渠化\t\"\"南\"\"\"\r\n"
    "\U00020000段\t1\t2\t\r\n";
// The same cells as the tab-separated text. The tab inside the quoted cell is content in both, and
// the last row, which starts beyond U+FFFF and ends in an empty cell, needs a surrogate pair.
const std::string kCommaSections =
    "桩号,车道面积,侧石长度,备注\r\n"
    "K0+000～K0+120,1000,200,北侧加宽\r\n"
    "K0+120～K0+300,50,200,\"交叉口，渠化\t\"\"南\"\"\"\r\n"
    "\U00020000段,1,2,\r\n";

TEST(Utf16, with_its_mark_reads_as_the_same_text_in_utf8_in_either_byte_order)
{
    // The mark on this input brings one on the output, as UTF-16 input does, and keeps the note on
    // the encoding away.
    const Result expected = roadcalc({"cjsl", "--csv", "-"}, kMark + kCommaSections);
    ASSERT_EQ(expected.status, 0) << expected.err;
    for (const bool bigEndian : {false, true}) {
        for (const std::string &text : {kTabSections, kCommaSections}) {
            // The byte-order mark outranks --encoding: choosing GB18030 or UTF-8 must not alter
            // how UTF-16 is read.
            for (const std::vector<std::string> &options :
                 std::vector<std::vector<std::string>>{{}, {"--encoding", "gb18030"}, {"--encoding", "utf-8"}}) {
                const Result run = cjslCsv(utf16(text, bigEndian), options);
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(run.out, expected.out) << (bigEndian ? "big-endian" : "little-endian");
                EXPECT_EQ(run.err, expected.err);
            }
        }
    }
}

TEST(Utf16, that_is_not_ends_on_its_line_after_the_rows_before_it)
{
    const std::string good = "cdmj\n1\n";
    const std::string rows = roadcalc({"cjsl", "--csv", "-"}, kMark + good).out;
    // The tails are little-endian: a low surrogate alone, a high surrogate followed by an ordinary
    // 2, and half a code unit. The explicit lengths are needed because a zero byte would otherwise
    // end the string.
    for (const auto &[tail, message] : std::vector<std::pair<std::string, std::string>>{
             {std::string("\x00\xDC", 2), "standard input, line 3: invalid UTF-16\n"},
             {std::string("\x00\xD8\x32\x00", 4), "standard input, line 3: invalid UTF-16\n"},
             {std::string("\x32", 1), "standard input, line 3: invalid UTF-16 (a character cut short at the end)\n"}}) {
        const Result run = roadcalc({"cjsl", "--csv", "-"}, utf16(good, false) + tail);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, rows);
        EXPECT_EQ(run.err, "roadcalc: " + message + "Try 'roadcalc --help'.\n");
    }
}

// A header with tabs between its cells and no comma: the fields are
// separated by tabs, and a comma is text.
struct TabCase {
    const char *tag;
    std::string input;
    // Where a case keeps CSV, this is the same input with quotes around the cells that hold tabs,
    // so the tabs must count as text.
    std::string csv; // the same in CSV
};

void PrintTo(const TabCase &c, std::ostream *os) { *os << c.tag; }

class TabSeparated : public testing::TestWithParam<TabCase>
{};

TEST_P(TabSeparated, reads_as_the_same_csv_would)
{
    const TabCase &c = GetParam();
    const Result expected = roadcalc({"cjsl", "--csv", "-"}, c.csv);
    const Result run = roadcalc({"cjsl", "--csv", "-"}, c.input);
    EXPECT_EQ(run.status, expected.status) << run.err;
    EXPECT_EQ(run.out, expected.out);
    // Messages must agree as well, even for a short row: how the cells are separated may not show
    // in the wording.
    EXPECT_EQ(run.err, expected.err);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TabSeparated, testing::Values(
    TabCase{"fields_only", "cdmj\tcscd\n1000\t200\n", "cdmj,cscd\n1000,200\n"},
    TabCase{"a_comma_is_text", "桩号\tcdmj\nK0+000,北\t1000\n", "桩号,cdmj\n\"K0+000,北\",1000\n"},
    TabCase{"quoted_cells", "\"cdmj\"\t\"备\t注\"\n1000\t\"a\tb\"\"c\"\"\"\n", "cdmj,\"备\t注\"\n1000,\"a\tb\"\"c\"\"\"\n"},
    TabCase{"empty_cells", "cdmj\t桩号\tcscd\n\t\t200\n", "cdmj,桩号,cscd\n,,200\n"},
    TabCase{"a_short_row_is_refused_as_in_csv", "cdmj\tcscd\n1000\n", "cdmj,cscd\n1000\n"},
    TabCase{"a_comma_in_the_header_keeps_csv", "cdmj,侧石\t长度\n1000,200\n", "cdmj,\"侧石\t长度\"\n1000,200\n"},
    TabCase{"blank_tabs_at_the_ends_keep_csv", "\tcdmj\t\n1000\n", "\"\tcdmj\t\"\n1000\n"},
    TabCase{"a_tab_in_quotes_keeps_csv", "\"cdmj\tcscd\"\n1000\n", "\"cdmj\tcscd\"\n1000\n"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// The reader gives the same records in whatever window it reads, so that a
// read may end anywhere: inside a character of two, three or four bytes (or
// a UTF-16 surrogate pair), a quoted cell, a CRLF or the byte-order mark.
struct Records {
    std::vector<std::vector<std::string>> cells;
    std::vector<long long> lines;
    bool operator==(const Records &) const = default;
};

Records recordsOf(const std::string &bytes, Encoding encoding, std::size_t window)
{
    std::istringstream in(bytes);
    CsvReader reader(in, encoding, window);
    Records records;
    while (reader.next()) {
        records.cells.emplace_back(reader.cells().begin(), reader.cells().end());
        records.lines.push_back(reader.line());
    }
    return records;
}

TEST(Window, where_a_read_ends_changes_no_record)
{
    const std::string text =
        "桩号,\"备注\r\n（北侧）\",cdmj\r\nK0+000～K0+120,\"交叉口，\"\"渠化\"\"\",1000\n\xF0\xA0\x80\x80€é,x,2";
    std::vector<std::pair<std::string, Encoding>> inputs = {{kMark + text, Encoding::Utf8},
                                                            {kMark + text, Encoding::Detect},
                                                            {text, Encoding::Utf8},
                                                            {utf16(text, false), Encoding::Detect},
                                                            {utf16(text, true), Encoding::Utf8}};
    if (!gb18030Missing())
        inputs.emplace_back(iconvProgram(text, "GB18030"), Encoding::Gb18030);
    for (const auto &[bytes, encoding] : inputs) {
        const Records whole = recordsOf(bytes, encoding, TextInput::kDetectWindow);
        ASSERT_EQ(whole.cells.size(), 3u) << bytes;
        EXPECT_EQ(whole.cells[2][0], "\xF0\xA0\x80\x80€é") << bytes;
        for (std::size_t window = TextInput::kMinWindow; window <= 40; ++window)
            EXPECT_EQ(recordsOf(bytes, encoding, window), whole) << "window " << window << ": " << bytes;
    }
}

// The writer and the reader look at eight bytes at a time where they can: a
// special character at any place of a cell, against any alignment, is seen.
TEST(PlainRuns, stop_at_a_special_character_wherever_it_stands)
{
    for (std::size_t length = 1; length <= 24; ++length) {
        const std::string plain(length, 'x');
        EXPECT_FALSE(csvNeedsQuotes(plain)) << length;
        for (std::size_t at = 0; at < length; ++at)
            for (const char special : {',', '"', '\r', '\n'}) {
                std::string text = plain;
                text[at] = special;
                EXPECT_TRUE(csvNeedsQuotes(text)) << length << " " << at << " " << int(special);
            }
    }
    for (std::size_t at = 0; at < 20; ++at) {
        // Read back: a separator, a line end, a quoted cell after it, and a
        // character beyond ASCII cut into the run.
        const std::string before(at, 'a');
        const std::string after(19 - at, 'b');
        const Records read =
            recordsOf(before + "," + after + "\n" + before + "é" + after + ",\"q\"\r\n" + before + "\t" + after + "\n",
                      Encoding::Utf8, TextInput::kDetectWindow);
        const Records expected{{{before, after}, {before + "é" + after, "q"}, {before + "\t" + after}}, {1, 2, 3}};
        EXPECT_EQ(read, expected) << at;
    }
}

} // namespace
} // namespace roadworks
