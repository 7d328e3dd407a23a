/*
 * Checks what roadcalc says about itself and its arguments, as opposed to what it calculates.
 * Tables of cases pass through one test body per table: command lines that must be refused with
 * status 2, lines of a sheet's help, and hostile-looking texts that must come out escaped. The two
 * Help tests walk the sheet catalog instead, so a sheet added there is covered by them without a
 * new case. Messages are matched by parts, which leaves the wording around those parts free to
 * change.
 */
#include "run.h"

#include "sheets/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// A command line that roadcalc cannot work with: status 2, nothing on
// standard output, and a message naming the problem and the valid choices.
struct UsageCase {
    // Serves as the test's name, so two cases cannot share one.
    const char *tag;
    // What follows the program's name. Messages count from 1 in this list: in cjsl cdmj=1
    // zbpscd=…, the broken text is argument 3.
    std::vector<std::string> args;
    // Parts looked for separately in standard error; their order does not matter.
    std::vector<std::string> message;
};

// Found by GoogleTest when it prints a parameter, so a failure shows the tag instead of the
// struct's raw bytes.
void PrintTo(const UsageCase &c, std::ostream *os) { *os << c.tag; }

class UsageError : public testing::TestWithParam<UsageCase>
{};

TEST_P(UsageError, exits_2_and_names_the_problem_and_the_choices)
{
    const UsageCase &c = GetParam();
    // The input is a sound little CSV, so a case with "--csv -" can fail on its command line alone
    // and not on what it reads.
    const Result run = roadcalc(c.args, "cdmj\n1\n");
    EXPECT_EQ(run.status, 2);
    // A script that captures standard output must not take part of a message for results.
    EXPECT_EQ(run.out, "");
    for (const std::string &part : c.message)
        EXPECT_NE(run.err.find(part), std::string::npos) << "no \"" << part << "\" in: " << run.err;
}

// The choices in the order and with the separators that the messages use; a new sheet in the
// catalog has to be put in here as well.
const std::string kSheets = "cjsl, dl2, jtgcl, tsldcl";
// The first five of cjsl's boxes in Tab order, the start of the list a message gives. The
// unknown_field case also asks for hnthjsl, the last box, to show that the list runs to its end.
const std::string kFields = "cdmj, cscd, rxdmj, zbpscd, xlsdw";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, UsageError, testing::Values(
    UsageCase{"no_arguments", {}, {"no sheet given", "usage: roadcalc SHEET", "cjsl ", "tsldcl "}},
    UsageCase{"unknown_sheet", {"cjs", "cdmj=1"}, {"unknown sheet 'cjs'", kSheets}},
    UsageCase{"sheet_names_are_exact", {"CJSL"}, {"unknown sheet 'CJSL'", kSheets}},
    UsageCase{"invalid_utf8_sheet", {"\xFF"}, {"argument 1 is not valid UTF-8", kSheets}},
    UsageCase{"unknown_field", {"cjsl", "cdmj=1", "abc=2"}, {"cjsl has no field 'abc'", kFields, "hnthjsl"}},
    UsageCase{"empty_field_name", {"cjsl", "=2"}, {"cjsl has no field ''", kFields}},
    UsageCase{"argument_without_equals", {"cjsl", "cdmj"}, {"'cdmj' is not FIELD=TEXT", kFields}},
    UsageCase{"invalid_utf8_text", {"cjsl", "cdmj=1", "zbpscd=\xE7\xAD"}, {"argument 3 is not valid UTF-8"}},
    UsageCase{"help_after_a_field", {"cjsl", "cdmj=1", "--help"},
              {"'--help' is not FIELD=TEXT", "right after the sheet"}},
    UsageCase{"help_with_more_after_it", {"--help", "cjsl"}, {"--help takes nothing after it", "SHEET --help"}},
    UsageCase{"sheet_help_with_more_after_it", {"cjsl", "--help", "cdmj=1"}, {"--help takes nothing after it"}},
    UsageCase{"csv_without_a_file", {"cjsl", "--csv"}, {"--csv needs a file", "standard input"}},
    UsageCase{"csv_with_fields_after_the_file", {"cjsl", "--csv", "-", "cdmj=1"}, {"takes nothing after it"}},
    UsageCase{"csv_file_missing", {"cjsl", "--csv", "/nonexistent/rows.csv"},
              {"cannot read /nonexistent/rows.csv", "No such file"}},
    UsageCase{"csv_file_is_a_directory", {"cjsl", "--csv", "/"}, {"cannot read /"}},
    UsageCase{"csv_option_without_csv", {"cjsl", "cdmj=1", "--total"},
              {"'--total' is not FIELD=TEXT", "--total goes with --csv FILE"}},
    UsageCase{"unknown_option_after_the_file", {"cjsl", "--csv", "-", "--totals"},
              {"not '--totals'", "--strict, --total, --captions, --partial, --encoding utf-8|gb18030, --bom, --no-bom"}},
    UsageCase{"unknown_encoding", {"cjsl", "--encoding", "gbk", "--csv", "-"},
              {"--encoding takes utf-8 or gb18030, not 'gbk'"}},
    UsageCase{"encoding_without_a_name", {"cjsl", "--csv", "-", "--encoding"}, {"--encoding takes utf-8 or gb18030"}},
    UsageCase{"csv_given_twice", {"cjsl", "--csv", "-", "--csv", "-"}, {"--csv is given twice"}},
    UsageCase{"template_with_a_field", {"cjsl", "--template", "cdmj=1"},
              {"--template takes nothing but --bom or --no-bom, not 'cdmj=1'"}},
    UsageCase{"template_and_csv", {"cjsl", "--template", "--csv", "-"}, {"give one of them"}},
    UsageCase{"template_with_a_csv_option", {"cjsl", "--total", "--template"},
              {"--total goes with --csv FILE", "--template takes --bom or --no-bom"}},
    UsageCase{"partial_without_csv", {"cjsl", "cdmj=1", "--partial"},
              {"'--partial' is not FIELD=TEXT", "--partial goes with --csv FILE"}},
    UsageCase{"template_with_partial", {"cjsl", "--template", "--partial"},
              {"--partial goes with --csv FILE", "--template takes --bom or --no-bom"}},
    UsageCase{"argument_with_a_line_break_shown_escaped", {"cjsl", "cdmj\n=1"}, {"cjsl has no field 'cdmj\\n'"}},
    UsageCase{"long_argument_shown_cut", {"cjsl", std::string(100000, 'x')},
              {"'" + std::string(40, 'x') + "…' is not FIELD=TEXT"}},
    UsageCase{"sheet_without_a_job", {"--sheet", "cjsl"}, {"--sheet goes with --job FILE", "--items, --explain or --xlsx FILE"}},
    UsageCase{"items_without_a_job", {"--items"}, {"--items goes with --job FILE"}},
    UsageCase{"sheet_after_a_sheet", {"cjsl", "--sheet", "cjsl"},
              {"'--sheet' is not FIELD=TEXT", "--sheet goes with --job FILE"}},
    UsageCase{"sheet_with_csv", {"cjsl", "--csv", "-", "--sheet", "cjsl"}, {"--sheet goes with --job FILE"}},
    UsageCase{"job_without_csv", {"cjsl", "--job", "a.rwjob"},
              {"'--job' is not FIELD=TEXT", "--job goes with --csv FILE"}},
    UsageCase{"job_without_a_file", {"--job"}, {"--job needs a job file (NAME.rwjob)"}},
    UsageCase{"csv_job_without_a_file", {"cjsl", "--csv", "-", "--job"}, {"--job needs a job file (NAME.rwjob)"}},
    UsageCase{"csv_job_given_twice", {"cjsl", "--csv", "-", "--job", "a.rwjob", "--job", "b.rwjob"},
              {"--job is given twice"}},
    UsageCase{"job_with_template", {"cjsl", "--template", "--job", "a.rwjob"},
              {"--job goes with --csv FILE", "--template takes --bom or --no-bom"}},
    UsageCase{"job_without_an_action", {"--job", "a.rwjob"},
              {"--job FILE needs what to write: --sheet SHEET, --items, --explain or --xlsx FILE",
               "SHEET --csv FILE --job FILE"}},
    UsageCase{"job_with_two_actions", {"--job", "a.rwjob", "--items", "--explain"}, {"give one of them"}},
    UsageCase{"job_sheet_without_a_name", {"--job", "a.rwjob", "--sheet"}, {"--sheet needs a sheet", kSheets}},
    UsageCase{"job_sheet_unknown", {"--job", "a.rwjob", "--sheet", "cjs"}, {"unknown sheet 'cjs'", kSheets}},
    UsageCase{"job_with_a_stray_argument", {"--job", "a.rwjob", "--items", "--total"},
              {"--job FILE takes --sheet SHEET, --items, --explain or --xlsx FILE, not '--total'"}},
    UsageCase{"job_with_csv_after_it", {"--job", "a.rwjob", "--csv", "-"},
              {"not '--csv'", "roadcalc SHEET --csv FILE --job FILE"}},
    UsageCase{"job_explain_with_a_mark", {"--job", "a.rwjob", "--explain", "--bom"},
              {"--bom and --no-bom go with --sheet or --items"}},
    UsageCase{"xlsx_without_a_job", {"--xlsx", "a.xlsx"}, {"--xlsx goes with --job FILE"}},
    UsageCase{"xlsx_after_a_sheet", {"cjsl", "--xlsx", "a.xlsx"},
              {"'--xlsx' is not FIELD=TEXT", "--xlsx goes with --job FILE"}},
    UsageCase{"xlsx_with_csv", {"cjsl", "--csv", "-", "--xlsx", "a.xlsx"}, {"--xlsx goes with --job FILE"}},
    UsageCase{"job_xlsx_without_a_file", {"--job", "a.rwjob", "--xlsx"}, {"--xlsx needs a file to write (NAME.xlsx)"}},
    UsageCase{"job_xlsx_with_an_empty_file", {"--job", "a.rwjob", "--xlsx", ""},
              {"--xlsx needs a file to write (NAME.xlsx)"}},
    UsageCase{"job_xlsx_and_items", {"--job", "a.rwjob", "--xlsx", "a.xlsx", "--items"}, {"give one of them"}},
    UsageCase{"job_xlsx_with_a_mark", {"--job", "a.rwjob", "--xlsx", "a.xlsx", "--no-bom"},
              {"--bom and --no-bom go with --sheet or --items; --xlsx writes no CSV"}},
    UsageCase{"job_xlsx_not_utf8", {"--job", "a.rwjob", "--xlsx", "\xff.xlsx"}, {"argument 4 is not valid UTF-8"}}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Help, lists_every_sheet_with_its_window_caption)
{
    const Result run = roadcalc({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Searching backwards from position 0 can match at 0 alone, so this asks that the help starts
    // with the usage line.
    EXPECT_EQ(run.out.rfind("usage: roadcalc", 0), 0u);
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        // The indent before the name and the space after it pick out the sheet's own line, not a
        // mention of the name inside a word.
        const std::string line = "  " + std::string(sheet->window.name) + " ";
        const std::size_t at = run.out.find(line);
        // Has to stop the test here: substr throws when it is given npos as its start.
        ASSERT_NE(at, std::string::npos) << sheet->window.name;
        // Cuts out the one line before looking for the caption, so a caption printed beside
        // another sheet does not pass.
        EXPECT_NE(run.out.substr(at, run.out.find('\n', at) - at).find(sheet->window.caption), std::string::npos)
            << sheet->window.name;
    }
}

TEST(Help, of_each_sheet_lists_its_text_boxes_in_tab_order)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const std::string name(sheet->window.name);
        const Result run = roadcalc({name, "--help"});
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.err, "") << name;
        // Lines end with a bare line feed, and the next check allows no padding left over at the
        // end of one.
        EXPECT_EQ(run.out.find('\r'), std::string::npos) << name;
        EXPECT_EQ(run.out.find(" \n"), std::string::npos) << name;
        std::size_t last = 0;
        for (std::string_view box : sheet->fields) {
            // The line feed ties the name to the start of a line and the space after it ends the
            // name, so Text1 is not found in the line of Text10.
            const std::size_t at = run.out.find("\n  " + std::string(box) + " ");
            ASSERT_NE(at, std::string::npos) << name << " " << box;
            // Each search starts from the top of the help, so boxes out of Tab order show up as a
            // position that is not beyond the last one.
            EXPECT_GT(at, last) << name << " " << box;
            last = at;
        }
    }
}

// A text box's line in the sheet's help, and what it must show.
struct FieldHelpCase {
    // Joined with the field to make the test's name, as in dl2_Text32; the same pair listed twice
    // would clash.
    const char *sheet;
    const char *field;
    // Parts that must all stand on the field's one line. A default is looked for with its quotes,
    // so "\"\"" asks for an empty default and "\"0.035\"" for that very text.
    std::vector<std::string> shows;
};

void PrintTo(const FieldHelpCase &c, std::ostream *os) { *os << c.sheet << "_" << c.field; }

class FieldHelp : public testing::TestWithParam<FieldHelpCase>
{};

TEST_P(FieldHelp, shows_the_caption_unit_and_default_of_the_field)
{
    const FieldHelpCase &c = GetParam();
    // Takes standard output alone; a run that failed would show as a line not found just below.
    const std::string out = roadcalc({c.sheet, "--help"}).out;
    const std::size_t at = out.find("\n  " + std::string(c.field) + " ");
    ASSERT_NE(at, std::string::npos);
    // at is the line feed before the line, hence the + 1 and the - 1: with at 10 and the next line
    // feed at 50, it takes 39 characters, 11 to 50 without the line feed.
    const std::string line = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    for (const std::string &part : c.shows)
        EXPECT_NE(line.find(part), std::string::npos) << "no \"" << part << "\" in: " << line;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sheets, FieldHelp, testing::Values(
    FieldHelpCase{"cjsl", "cdmj", {"\"\"", "车道面积", "平方米"}},
    FieldHelpCase{"cjsl", "xlsdw", {"\"0.035\"", "细粒式沥青 厚度（米）"}},
    FieldHelpCase{"cjsl", "pssl", {"平石", "米"}},
    FieldHelpCase{"cjsl", "hnthjsl", {"人行道 混凝土护脚", "立方米"}},
    // The unit of every result, where no caption of its own gives one.
    FieldHelpCase{"dl2", "Text32", {"人行道 道班面积", "平方米"}},
    FieldHelpCase{"dl2", "Text27", {"人行道 平石", "米"}},
    FieldHelpCase{"jtgcl", "Text7", {"虚线 面积", "平方米"}},
    FieldHelpCase{"tsldcl", "Text12", {"结果 回填灰土标高", "米"}},
    // Named with their groups, as a screen reader names them.
    FieldHelpCase{"dl2", "Text6", {"机动车道 细粒式沥青"}},
    FieldHelpCase{"dl2", "Text16", {"非机动车道 细粒式沥青"}},
    FieldHelpCase{"dl2", "Text15", {"\"0.035\"", "非机动车道 细粒式沥青 厚度（米）"}},
    FieldHelpCase{"dl2", "Text30", {"人行道 混凝土护脚（立方米）"}},
    FieldHelpCase{"tsldcl", "Text6", {"路面结构 道路结构层厚度（米）"}}
), [](const auto &info) { return std::string(info.param.sheet) + "_" + info.param.field; });
// clang-format on

// Texts from outside roadcalc, on standard error: no control character of a
// file name, an argument or a file's text reaches the terminal as it is
// (ESC ] 0 ; ... BEL would retitle it, a line feed would forge a line), and
// a cell is cut to a few dozen characters. JOB stands for a job file whose
// one section is of a sheet named with the same controls.
struct OutsideCase {
    const char *tag;
    // An argument that is exactly JOB is replaced by the path of the job file; JOB inside a longer
    // argument stays as it is.
    std::vector<std::string> args;
    std::string input;
    // What standard error must contain, with the controls already in their escaped form.
    std::string shown;
    // Differs with what went wrong: 2 for an argument or a file that cannot be used, 3 for a job
    // with a section of an unknown sheet, 0 for a header cell, which is mentioned without stopping
    // the run.
    int status;
};

void PrintTo(const OutsideCase &c, std::ostream *os) { *os << c.tag; }

class OutsideText : public testing::TestWithParam<OutsideCase>
{};

// Holds an escape character, a bell and a line feed, so one text tries both the retitling and the
// forged line. Each hex escape is followed by something that is not a hex digit, which would
// otherwise be read as part of it.
const std::string kRetitle = "\x1B]0;owned\x07\nroadcalc: forged";
// Controls without a short form become \x and two capital hex digits; the line feed becomes \n.
// Cutting counts the characters before escaping: kRetitle has 27, so the long header cell shows 13
// more x, 40 in all, and then "…".
const std::string kRetitleShown = "\\x1B]0;owned\\x07\\nroadcalc: forged";

TEST_P(OutsideText, reaches_standard_error_escaped)
{
    const OutsideCase &c = GetParam();
    const std::string job = writeFile("sheet.rwjob", R"({"format": "roadworks-job", "version": 1, "job": {},
        "sections": [{"sheet": "\u001b]0;owned\u0007\nroadcalc: forged", "label": "K0", "texts": {}}]})");
    std::vector<std::string> args = c.args;
    // Works on a copy, since the case itself is const.
    for (std::string &arg : args)
        if (arg == "JOB")
            arg = job;
    const Result run = roadcalc(args, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
    // Looks for a real line feed before the forged text. The escaped form has a backslash and an n
    // there, so it does not match.
    EXPECT_EQ(run.err.find("\nroadcalc: forged"), std::string::npos) << run.err;
    // Line feeds are let through because they end roadcalc's own lines. Where char is signed, the
    // bytes of Chinese text and of "…" are negative; without b >= 0 they would be below 0x20 and
    // be taken for controls. 0x7F is the delete character, a control outside that range.
    EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end(), [](char b) {
        return (b >= 0 && b < 0x20 && b != '\n') || b == 0x7F;
    })) << run.err;
    // Keeps the message short even for the header cell with 100000 x in it.
    EXPECT_LT(run.err.size(), 1000u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OutsideText, testing::Values(
    OutsideCase{"a_file_name", {"cjsl", "--csv", "no " + kRetitle + ".csv"}, "", "cannot read no " + kRetitleShown + ".csv: ", 2},
    OutsideCase{"a_job_file_name", {"--job", "no " + kRetitle + ".rwjob", "--items"}, "", kRetitleShown, 2},
    OutsideCase{"a_job_file_for_a_sheet", {"--job", "no " + kRetitle + ".rwjob", "--sheet", "cjsl"}, "", kRetitleShown, 2},
    OutsideCase{"a_job_to_store_rows_in", {"cjsl", "--csv", "-", "--job", "/no " + kRetitle + "/job.rwjob"}, "cdmj\n1\n",
                kRetitleShown, 2},
    OutsideCase{"a_sheet_named_in_a_job_for_its_items", {"--job", "JOB", "--items"}, "",
                "本程序不认识计算表 \"" + kRetitleShown + "\"", 3},
    OutsideCase{"a_sheet_named_in_a_job_to_explain", {"--job", "JOB", "--explain"}, "",
                "本程序不认识计算表 \"" + kRetitleShown + "\"", 3},
    OutsideCase{"a_header_cell", {"cjsl", "--csv", "-"}, "cdmj,\"" + kRetitle + "\"\n1,x\n", "'" + kRetitleShown + "'", 0},
    OutsideCase{"a_long_header_cell", {"cjsl", "--csv", "-"}, "cdmj,\"" + kRetitle + std::string(100000, 'x') + "\"\n1,x\n",
                "'" + kRetitleShown + std::string(13, 'x') + "…'", 0},
    OutsideCase{"an_argument", {"cjsl", "cdmj=1", kRetitle}, "", "'" + kRetitleShown + "' is not FIELD=TEXT", 2},
    OutsideCase{"a_field_name", {"cjsl", kRetitle + "=1"}, "", "no field '\\x1B]0;owned\\x07\\nroadcalc: forged'", 2},
    OutsideCase{"an_encoding", {"cjsl", "--csv", "-", "--encoding", kRetitle}, "", kRetitleShown, 2}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

} // namespace
} // namespace roadworks
