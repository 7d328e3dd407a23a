/*
 * Runs roadcalc's cjsl command on CSV text and compares its output, exit status and standard error
 * with what is expected. The statuses divide the work: 0 when every row ran, 3 when a row was
 * refused and the rows around it were still written, 2 when reading had to stop at some line.
 * Tables of cases drive the parameterised suites, while the plain tests compare two runs with each
 * other or check one input. The expected rows are built from the constants at the top, so a figure
 * changed there reaches many cases at once.
 */
#include "run.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// Twenty-eight columns: four inputs, nine pairs of a constant and a quantity, four more
// quantities, then warn and error. The tests compare output byte for byte, so the expected rows
// must keep this order and count.
const std::string kHeader =
    "cdmj,cscd,rxdmj,zbpscd,xlsdw,xlslqsl,zlsdw,zlslqsl,xfcdw,xfcsl,ehssdw,ehsssl,htdw,htsl,"
    "dbdw,dbmjsl,sjdw,sjsl,xshntdw,xshntsl,shtdw,shtsl,pssl,cssl,zbpssl,hnthjsl,warn,error\n";
const std::string kInputHeader = "cdmj,cscd,rxdmj,zbpscd\n";
const std::string kExampleLine = "1000,200,500,100\n";
// The figures can be checked by hand: 1000 - 0.35*200 = 930, 1000 + 0.365*200 = 1073, 500 -
// 0.125*200 - 0.12*100 = 463, and 0.036875*200 + 0.021*100 = 9.475.
const std::string kExampleRow =
    "1000,200,500,100,0.035,930,0.065,930,0.005,930,0.2,1073.00,0.2,1113,0.05,463,0.02,463,"
    "0.05,463,0.15,500,200,200,100,9.475,no,\n";
const std::string kRefusedLine = "1000,200,-1.7e308,1e308\n";
// A refused row still takes its place in the output: inputs and constants stay, the quantities are
// blank and the reason stands in the last column.
const std::string kRefusedRow =
    "1000,200,-1.7e308,1e308,0.035,,0.065,,0.005,,0.2,,0.2,,0.05,,0.02,,0.05,,0.15,,,,,,no," +
    std::string(kBeyondRefusal) + "\n";
// Blank inputs count as 0 in computed quantities, but shtsl and zbpssl repeat rxdmj and zbpscd, so
// they stay blank instead of turning into 0.
const std::string kFreshRow = ",,,,0.035,0,0.065,0,0.005,0,0.2,0.00,0.2,0,0.05,0,0.02,0,0.05,0,0.15,,0,0,,0,no,\n";

// The example with an edge length that reads as 0 and is copied as it is,
// given as it appears in the output.
std::string edgeRow(const std::string &csvText)
{
    // The text appears twice because zbpssl repeats zbpscd. With the edge length at 0 its share
    // drops out: 463 + 0.12*100 = 475, and 9.475 - 0.021*100 = 7.375.
    return "1000,200,500," + csvText +
           ",0.035,930,0.065,930,0.005,930,0.2,1073.00,0.2,1113,0.05,475,0.02,475,0.05,475,"
           "0.15,500,200,200," +
           csvText + ",7.375,no,\n";
}

struct CsvCase {
    // Doubles as the test's name, so it may hold only letters, digits and underscores and must be
    // unique within its table.
    const char *tag;
    std::string input;
    std::string output;
    int status = 0;
    std::vector<std::string> options = {};
    std::string err = ""; // standard error when every row ran
};

// GoogleTest finds this by argument-dependent lookup and prints the tag for a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const CsvCase &c, std::ostream *os) { *os << c.tag; }

class CsvRows : public testing::TestWithParam<CsvCase>
{};

TEST_P(CsvRows, give_one_output_row_per_input_row)
{
    const CsvCase &c = GetParam();
    const Result run = cjslCsv(c.input, c.options);
    EXPECT_EQ(run.out, c.output);
    EXPECT_EQ(run.status, c.status) << run.err;
    // Standard error is compared only for a run without refusals. There the default empty err
    // demands silence, so a case whose cell is read as 0 must spell out its note.
    if (c.status == 0) {
        EXPECT_EQ(run.err, c.err);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CsvRows, testing::Values(
    CsvCase{"worked_example", kInputHeader + kExampleLine, kHeader + kExampleRow},
    CsvCase{"header_in_any_order", "zbpscd,rxdmj,cdmj,cscd\n100,500,1000,200\n", kHeader + kExampleRow},
    CsvCase{"header_naming_one_field_keeps_the_other_defaults", "cscd\n40000\n",
            kHeader + ",40000,,,0.035,-14000,0.065,-14000,0.005,-14000,0.2,14600.00,0.2,22600,0.05,-5000,0.02,-5000,"
                      "0.05,-5000,0.15,,40000,40000,,1475,yes,\n"},
    CsvCase{"byte_order_mark_and_crlf", "\xEF\xBB\xBF" "cdmj,cscd,rxdmj,zbpscd\r\n1000,200,500,100\r\n",
            "\xEF\xBB\xBF" + kHeader + kExampleRow},
    CsvCase{"last_line_without_line_break", kInputHeader + "1000,200,500,100", kHeader + kExampleRow},
    CsvCase{"quoted_fields_with_comma_quote_and_newline",
            "\"cdmj\",cscd,rxdmj,zbpscd\n\"1000\",\"200\",500,\"a,\"\"b\"\"\nc\"\n",
            kHeader + edgeRow("\"a,\"\"b\"\"\nc\""), 0, {"--partial"},
            "roadcalc: standard input, line 2, column zbpscd: \"a,\"b\"\\nc\" read as 0\n"},
    CsvCase{"crlf_inside_quotes_is_kept", kInputHeader + "1000,200,500,\"x\r\ny\"\r\n",
            kHeader + edgeRow("\"x\r\ny\""), 0, {"--partial"},
            "roadcalc: standard input, line 2, column zbpscd: \"x\\r\\ny\" read as 0\n"},
    CsvCase{"quoted_text_read_in_part_refuses_its_row_as_given", kInputHeader + "1000,200,500,\"x\r\ny\"\r\n",
            kHeader + "1000,200,500,\"x\r\ny\",0.035,,0.065,,0.005,,0.2,,0.2,,0.05,,0.02,,0.05,,0.15,,,,,,no,"
                      "筑边平石长度：“x\\r\\ny” 只能读作 0\n", 3},
    CsvCase{"text_with_a_blank_at_its_ends_is_kept_and_quoted", kInputHeader + "1000,200, ,100\n",
            kHeader + "1000,200,\" \",100,0.035,930,0.065,930,0.005,930,0.2,1073.00,0.2,1113,0.05,-37,0.02,-37,"
                      "0.05,-37,0.15,\" \",200,200,100,9.475,yes,\n"},
    CsvCase{"refused_row_among_good_rows", kInputHeader + kExampleLine + kRefusedLine + kExampleLine,
            kHeader + kExampleRow + kRefusedRow + kExampleRow, 3},
    CsvCase{"empty_lines_at_the_end_are_not_rows", kInputHeader + kExampleLine + "\n\r\n\n", kHeader + kExampleRow},
    CsvCase{"empty_line_before_a_row_is_a_row", "cscd\n\n\"\"\n\n", kHeader + kFreshRow + kFreshRow},
    CsvCase{"header_alone_gives_the_header_alone", "cdmj\n", kHeader},
    CsvCase{"warn_and_error_columns_are_set_aside", "cdmj,warn,cscd,error,rxdmj,zbpscd\n1000,yes,200,boom,500,100\n",
            kHeader + kExampleRow}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(CsvRoundTrip, output_read_again_gives_the_same_output)
{
    // Mixes what is hardest to carry through unchanged: a byte-order mark, reordered columns, a
    // cell with comma, quotes and CRLF, a lone blank, an overflowing row, and a good row last.
    const std::string input =
        "\xEF\xBB\xBF"
        "zbpscd,cdmj,cscd,rxdmj\r\n\"a,\"\"b\"\"\r\nc\",1000,200, \r\n"
        "1e308,1000,200,-1.7e308\r\n100,1000,200,500\r\n";
    const Result first = roadcalc({"cjsl", "--csv", "-"}, input);
    // Stops here on another status, since the second run would otherwise be fed output that proves
    // nothing.
    ASSERT_EQ(first.status, 3) << first.err;
    const Result second = roadcalc({"cjsl", "--csv", "-"}, first.out);
    // Still 3: the refused rows keep their cells as given, so they are refused again, and the warn
    // and error columns of the first output must not disturb the reading.
    EXPECT_EQ(second.status, 3) << second.err;
    EXPECT_EQ(second.out, first.out);
}

TEST(CsvFile, is_read_from_its_path_as_from_standard_input)
{
    const std::string input = kInputHeader + kExampleLine + kRefusedLine;
    const std::string path = writeFile("rows.csv", input);
    const Result fromFile = roadcalc({"cjsl", "--csv", path});
    EXPECT_EQ(fromFile.status, 3) << fromFile.err;
    EXPECT_EQ(fromFile.out, kHeader + kExampleRow + kRefusedRow);
    // Compared whole, so for this input nothing on standard error may name the source: a path in
    // one run and standard input in the other would differ.
    EXPECT_EQ(fromFile.err, roadcalc({"cjsl", "--csv", "-"}, input).err);
}

// A CSV input that roadcalc cannot work with: status 2, a message that names
// the line, and what was written before the fault, where the case says.
struct BadCsvCase {
    const char *tag;
    std::string input;
    // Each part is searched for by itself in standard error, so the wording between the parts is
    // free to change.
    std::vector<std::string> message;
    // An empty string and nullopt differ: the first demands that nothing was written, the second
    // leaves the output unchecked.
    std::optional<std::string> out = std::nullopt;
    bool strict = false;
};

void PrintTo(const BadCsvCase &c, std::ostream *os) { *os << c.tag; }

class BadCsv : public testing::TestWithParam<BadCsvCase>
{};

TEST_P(BadCsv, is_a_usage_error_that_names_the_line)
{
    const BadCsvCase &c = GetParam();
    std::vector<std::string> args{"cjsl", "--csv", "-"};
    if (c.strict)
        args.push_back("--strict");
    const Result run = roadcalc(args, c.input);
    EXPECT_EQ(run.status, 2);
    for (const std::string &part : c.message)
        EXPECT_NE(run.err.find(part), std::string::npos) << "no \"" << part << "\" in: " << run.err;
    if (c.out) {
        EXPECT_EQ(run.out, *c.out);
    }
}

const std::string kTwoLineCell = "cdmj,zbpscd\n1,\"a\nb\"\n"; // lines 1 to 3

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BadCsv, testing::Values(
    BadCsvCase{"empty_input", "", {"standard input is empty", "cdmj, cscd"}, ""},
    BadCsvCase{"empty_header", "\n1\n", {"line 1", "header is empty", "cdmj, cscd"}, ""},
    BadCsvCase{"unknown_field_when_strict", "cdmj,abc\n1,2\n", {"line 1", "no field 'abc'", "cdmj, cscd", "hnthjsl"}, "",
               true},
    BadCsvCase{"field_named_twice", "cdmj,cscd,cdmj\n", {"line 1", "'cdmj' twice"}, ""},
    BadCsvCase{"too_few_cells", kInputHeader + kExampleLine + "1000,200\n", {"line 3", "2 cells", "header has 4"},
               kHeader + kExampleRow},
    BadCsvCase{"too_many_cells_after_a_cell_of_two_lines", kTwoLineCell + "1,2,3\n", {"line 4", "3 cells"}},
    BadCsvCase{"empty_line_amid_rows", kInputHeader + kExampleLine + "\n" + kExampleLine, {"line 3", "1 cell"},
               kHeader + kExampleRow},
    BadCsvCase{"quote_inside_an_unquoted_field", "cdmj\n12\"3\n", {"line 2", "quote inside an unquoted field"},
               kHeader},
    BadCsvCase{"text_after_a_closing_quote", "cdmj\n\"12\"3\n", {"line 2", "after a closing quote"}},
    BadCsvCase{"quote_never_closed", kTwoLineCell + "1,\"abc\n\n", {"line 4", "not closed"}},
    BadCsvCase{"bare_carriage_return", "cdmj\n1\r2\n", {"line 2", "carriage return"}},
    BadCsvCase{"invalid_utf8_in_the_header", "cdmj,\xFF\n", {"line 1", "invalid UTF-8"}, ""}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// Bytes given as the edge length on line 4, after a cell of two lines, in a
// file said to be UTF-8 (without --encoding it would be read as GB18030).
struct Utf8Case {
    const char *tag;
    std::string bytes;
    // Decides which half of the test applies: the bytes copied to the output unchanged, or status
    // 2 with the line named.
    bool valid;
};

void PrintTo(const Utf8Case &c, std::ostream *os) { *os << c.tag; }

class Utf8 : public testing::TestWithParam<Utf8Case>
{};

TEST_P(Utf8, is_checked_strictly_on_every_line)
{
    const Utf8Case &c = GetParam();
    // --partial: the edge length is read as 0 and copied, not refused.
    const Result run =
        roadcalc({"cjsl", "--csv", "-", "--encoding", "utf-8", "--partial"}, kTwoLineCell + "1," + c.bytes + "\n");
    if (c.valid) {
        EXPECT_EQ(run.status, 0) << run.err;
        // The commas on both sides show that the cell holds exactly these bytes, neither replaced
        // nor quoted.
        EXPECT_NE(run.out.find("," + c.bytes + ","), std::string::npos);
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("standard input, line 4: invalid UTF-8"), std::string::npos) << run.err;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Utf8, testing::Values(
    Utf8Case{"chinese", "筑边", true},
    Utf8Case{"last_before_surrogates", "\xED\x9F\xBF", true},
    Utf8Case{"last_code_point", "\xF4\x8F\xBF\xBF", true},
    Utf8Case{"lone_continuation_byte", "\x80", false},
    Utf8Case{"overlong_pair", "\xC0\xAF", false},
    Utf8Case{"overlong_triple", "\xE0\x80\xAF", false},
    Utf8Case{"surrogate", "\xED\xA0\x80", false},
    Utf8Case{"beyond_the_last_code_point", "\xF4\x90\x80\x80", false},
    Utf8Case{"lead_byte_that_never_starts", "\xF5\x80\x80\x80", false},
    Utf8Case{"cut_short_by_the_line_end", "\xE7\xAD", false}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Utf8AtTheEnd, a_character_cut_short_by_the_end_of_the_input_is_invalid)
{
    // No line break follows, so nothing after the two bytes reveals the gap: the lead byte E7
    // announces three, and the check has to notice at the end of input that one is still owed.
    const Result run = roadcalc({"cjsl", "--csv", "-", "--encoding", "utf-8"}, kTwoLineCell + "1,\xE7\xAD");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 4: invalid UTF-8"), std::string::npos) << run.err;
}

} // namespace
} // namespace roadworks
