// What roadcalc says of the inputs a Calculate read: a cell read only in part
// refuses its row (--partial computes it and names the cell), a thickness above
// a metre and an empty cell where the window has a default are named on
// standard error; the same notes for FIELD=TEXT; --template's row of defaults.

#include "run.h"

#include "sheets/catalog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// Column order of a cjsl batch as the cases expect it: four inputs, pairs of a layer's thickness
// and its quantity, five more results, then warn and error. The rows below are compared as whole
// strings, so a column added or moved here must be moved in each of them too.
const std::string kHeader =
    "cdmj,cscd,rxdmj,zbpscd,xlsdw,xlslqsl,zlsdw,zlslqsl,xfcdw,xfcsl,ehssdw,ehsssl,htdw,htsl,"
    "dbdw,dbmjsl,sjdw,sjsl,xshntdw,xshntsl,shtdw,shtsl,pssl,cssl,zbpssl,hnthjsl,warn,error\n";
// Only the four quantities. The thickness columns are left out, so a batch under this header
// computes with the defaults, 0.035 for xlsdw and so on, while the output still carries every
// column of kHeader.
const std::string kInputHeader = "cdmj,cscd,rxdmj,zbpscd\n";
// The computed row for 1000,200,500,100 with default thicknesses. Its figures can be checked by
// hand: 930 is 1000 - 0.35 × 200, and 463 is 500 - 0.125 × 200 - 0.12 × 100. The row ends in a
// comma because its error cell is empty.
const std::string kExampleRow =
    "1000,200,500,100,0.035,930,0.065,930,0.005,930,0.2,1073.00,0.2,1113,0.05,463,0.02,463,"
    "0.05,463,0.15,500,200,200,100,9.475,no,\n";

// A refused row of cjsl whose four first inputs are given: the texts as given,
// the defaults, empty results, and the message.
std::string refusedRow(const std::string &inputs, const std::string &error)
{
    // Both arguments go in as raw CSV, with nothing quoted here. A caller whose cell or message
    // holds an ASCII comma must pass it already in quotes, as for "1,835.60"; the full-width
    // punctuation of the messages needs none. The warn cell is "no" even though nothing was
    // computed.
    return inputs + ",0.035,,0.065,,0.005,,0.2,,0.2,,0.05,,0.02,,0.05,,0.15,,,,,,no," + error + "\n";
}

// The closing line on standard error of a batch with refused rows. It comes after the notes on
// single cells, so a case that has both appends it last.
std::string refusedSummary(int refused, int rows)
{
    return "roadcalc: " + std::to_string(refused) + " of " + std::to_string(rows) +
           " rows refused; the error column gives each message\n";
}

// A batch of cjsl with the options, and all it gives: standard output,
// standard error and the exit status.
struct NotesCase {
    // Becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P, so it must be
    // unique in its suite and made of letters, digits and underscores.
    const char *tag;
    std::vector<std::string> options;
    std::string input;
    std::string output;
    // Without the byte-order-mark note, which the test body puts in front where the input calls
    // for it.
    std::string err;
    // Stays 0 when cells are merely named, whether for a thickness above a metre, an empty cell or
    // under --partial. It is 3 as soon as one row is refused, even if the others computed, as with
    // 1 of 2.
    int status = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the tag for a failing parameter
// instead of a dump of the struct's bytes. It has to stay in the namespace of the type.
void PrintTo(const NotesCase &c, std::ostream *os) { *os << c.tag; }

class CsvNotes : public testing::TestWithParam<NotesCase>
{};

// Output, notes and status are compared in full, so a case also proves that nothing else was said:
// a computed row that brings an unexpected note fails here.
TEST_P(CsvNotes, refuse_a_row_read_in_part_and_name_the_cells_on_standard_error)
{
    const NotesCase &c = GetParam();
    const Result run = cjslCsv(c.input, c.options);
    EXPECT_EQ(run.out, c.output);
    // Input with non-ASCII bytes and no byte-order mark, such as a header with 桩号, gets an
    // encoding note before all others. utf8Note derives it from the input and gives nothing for
    // plain ASCII, so the cases need not spell it out.
    EXPECT_EQ(run.err, utf8Note(c.input) + c.err);
    EXPECT_EQ(run.status, c.status);
}

// The quotes are CSV quoting: the cell's text is 1,835.60, of which only the 1 before the comma is
// read as a number. Output rows repeat the cell in this same quoted form.
const std::string kKerbAsShown = "1000,\"1,835.60\",500,100";
// What --partial gives when cscd counts as 1: 999.65 is 1000 - 0.35 × 1, where the full length
// would have taken off far more. The cscd cell keeps its text as given; pssl and cssl show the 1
// that was used. Two such rows add up to the 1999.3 and 975.75 of the total row.
const std::string kKerbComputed =
    "1000,\"1,835.60\",500,100,0.035,999.65,0.065,999.65,0.005,999.65,0.2,1000.00,0.2,1000.2,0.05,487.875,0.02,"
    "487.875,0.05,487.875,0.15,500,1,1,100,2.136875,no,\n";
// Differs from kExampleRow in three cells: xlsdw itself, and ehsssl and htsl, each 347 higher
// (1420.00 for 1073.00, 1460 for 1113). A thickness above a metre is questioned on standard error
// but still computed as given, with an empty error cell.
const std::string kThickRow =
    "1000,200,500,100,3.5,930,0.065,930,0.005,930,0.2,1420.00,0.2,1460,0.05,463,0.02,463,"
    "0.05,463,0.15,500,200,200,100,9.475,no,\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CsvNotes, testing::Values(
    NotesCase{"a_kerb_length_as_a_spreadsheet_shows_it_refuses_its_row", {},
              kInputHeader + "1000,200,500,100\n" + kKerbAsShown + "\n",
              kHeader + kExampleRow + refusedRow(kKerbAsShown, "\"侧石长度：“1,835.60” 只能读作 1\""),
              refusedSummary(1, 2), 3},
    NotesCase{"several_cells_read_in_part_give_every_message", {}, kInputHeader + "\"1,000\",200m,500,100\n",
              kHeader + refusedRow("\"1,000\",200m,500,100", "\"车道面积：“1,000” 只能读作 1；侧石长度：“200m” 只能读作 200\""),
              refusedSummary(1, 1), 3},
    NotesCase{"a_cell_read_in_part_explains_a_row_the_calculate_refuses_too", {},
              kInputHeader + "1000,200,-1.7e308,1e308m\n",
              kHeader + refusedRow("1000,200,-1.7e308,1e308m", "筑边平石长度：“1e308m” 只能读作 1E+308"),
              refusedSummary(1, 1), 3},
    NotesCase{"columns_the_calculate_does_not_read_never_refuse", {},
              "桩号,cdmj,cscd,rxdmj,zbpscd,dbdw,pssl\n"
              "\"1,835.60\",1000,200,500,100,abc,abc\n",
              "桩号," + kHeader + "\"1,835.60\",1000,200,500,100,0.035,930,0.065,930,0.005,930,0.2,1073.00,0.2,1113,"
              "abc,463,0.02,463,0.05,463,0.15,500,200,200,100,9.475,no,\n",
              "roadcalc: standard input, line 1: passed through as labels, naming no field of cjsl (--strict refuses "
              "them): '桩号'\n"},
    NotesCase{"partial_computes_the_row_as_the_window_does_and_names_the_cell", {"--partial"},
              kInputHeader + kKerbAsShown + "\n", kHeader + kKerbComputed,
              "roadcalc: standard input, line 2, column cscd: \"1,835.60\" read as 1\n"},
    NotesCase{"partial_names_the_column_as_the_header_writes_it", {"--partial"},
              "cdmj,侧石 长度,rxdmj,zbpscd\n" + kKerbAsShown + "\n", kHeader + kKerbComputed,
              "roadcalc: standard input, line 2, column 侧石 长度: \"1,835.60\" read as 1\n"},
    NotesCase{"partial_puts_rows_read_in_part_into_the_total", {"--partial", "--total"},
              kInputHeader + kKerbAsShown + "\n" + kKerbAsShown + "\n",
              "label," + kHeader + "," + kKerbComputed + "," + kKerbComputed +
              "合计,,,,,,1999.3,,1999.3,,1999.3,,2000,,2000.4,,975.75,,975.75,,975.75,,1000,2,2,200,4.27375,,\n",
              "roadcalc: standard input, line 2, column cscd: \"1,835.60\" read as 1\n"
              "roadcalc: standard input, line 3, column cscd: \"1,835.60\" read as 1\n"},
    NotesCase{"a_thickness_above_a_metre_is_named_and_computed", {}, "cdmj,cscd,rxdmj,zbpscd,xlsdw\n"
              "1000,200,500,100,3.5\n1000,200,500,100,0.35\n",
              kHeader + kThickRow + "1000,200,500,100,0.35,930,0.065,930,0.005,930,0.2,1104.00,0.2,1144,0.05,463,"
              "0.02,463,0.05,463,0.15,500,200,200,100,9.475,no,\n",
              "roadcalc: standard input, line 2, column xlsdw: 车行道 细粒式沥青 厚度（米）：“3.5”，厚度 3.5 米？厘米请换算为米\n"},
    NotesCase{"a_thickness_in_centimetres_with_its_unit_refuses_and_is_named", {}, "cdmj,cscd,rxdmj,zbpscd,xlsdw\n"
              "1000,200,500,100,3.5cm\n",
              kHeader + "1000,200,500,100,3.5cm,,0.065,,0.005,,0.2,,0.2,,0.05,,0.02,,0.05,,0.15,,,,,,no,"
              "车行道 细粒式沥青 厚度（米）：“3.5cm” 只能读作 3.5；厚度 3.5 米？厘米请换算为米\n",
              "roadcalc: standard input, line 2, column xlsdw: 车行道 细粒式沥青 厚度（米）：“3.5cm”，厚度 3.5 米？厘米请换算为米\n" +
              refusedSummary(1, 1), 3},
    NotesCase{"an_empty_cell_where_the_window_has_a_default_is_named_once_per_column", {},
              "cdmj,cscd,xlsdw,zlsdw,dbdw\n1000,200,0.035,,\n1000,200,,,\n1000,,0.035,0.065,\n",
              kHeader +
              "1000,200,,,0.035,930,,930,0.005,930,0.2,1066.00,0.2,1106,,-25,0.02,-25,0.05,-25,0.15,,200,200,,7.375,yes,\n"
              "1000,200,,,,930,,930,0.005,930,0.2,1063.00,0.2,1103,,-25,0.02,-25,0.05,-25,0.15,,200,200,,7.375,yes,\n"
              "1000,,,,0.035,1000,0.065,1000,0.005,1000,0.2,1000.00,0.2,1000,,0,0.02,0,0.05,0,0.15,,0,0,,0,no,\n",
              "roadcalc: standard input, line 2, column zlsdw: empty, read as 0, not as its default \"0.065\" (this is "
              "the first such line; leave the column out to keep the default)\n"
              "roadcalc: standard input, line 3, column xlsdw: empty, read as 0, not as its default \"0.035\" (this is "
              "the first such line; leave the column out to keep the default)\n"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

std::string repeated(const std::string &text, int times)
{
    std::string all;
    // Appends whole strings, so a character of several bytes can be repeated, which the
    // count-and-char constructor of std::string cannot do. Zero times gives an empty string.
    for (int k = 0; k < times; ++k)
        all += text;
    return all;
}

// A cell of 100 000 characters, or one with control characters, read in part:
// the message shows its first 40 characters, the controls escaped.
struct LongCellCase {
    const char *tag;
    std::string cell; // as the CSV gives it
    // The text expected between the quotation marks of the message. The limit counts characters,
    // not bytes: 1 and forty 米 are 41 characters in 121 bytes, shown as 1, 39 of the 米 and "…". A
    // cell of exactly 40 characters gets no "…".
    std::string shown;
};

void PrintTo(const LongCellCase &c, std::ostream *os) { *os << c.tag; }

class LongCell : public testing::TestWithParam<LongCellCase>
{};

// Each cell runs twice through the same input, once refused and once with --partial, since the
// shortened text appears in two places: the error column and the note on standard error.
TEST_P(LongCell, makes_no_message_of_its_own_size_nor_breaks_a_line)
{
    const LongCellCase &c = GetParam();
    // A tab in a caption is a blank: the header names cscd, with a tab.
    const std::string input = "cdmj,侧石\t长度\n1000," + c.cell + "\n";
    // The message stands unquoted in the error column, because the shown texts hold no comma or
    // quotation mark and their line breaks are escaped.
    const Result refused = roadcalc({"cjsl", "--csv", "-", "--no-bom"}, input);
    EXPECT_EQ(refused.status, 3);
    const std::string error = "侧石长度：“" + c.shown + "” 只能读作 1\n";
    // Guards the subtraction below: were the output shorter than the message, the unsigned
    // difference would wrap round and substr would throw instead of reporting a plain failure.
    ASSERT_GE(refused.out.size(), error.size());
    // Only the end is compared. The error is the last column of the last row, while the part
    // before it repeats the cell at its full length.
    EXPECT_EQ(refused.out.substr(refused.out.size() - error.size()), error);

    const Result partial = roadcalc({"cjsl", "--csv", "-", "--partial"}, input);
    EXPECT_EQ(partial.status, 0);
    EXPECT_EQ(partial.err, utf8Note(input) + "roadcalc: standard input, line 2, column 侧石\\t长度: \"" + c.shown +
                               "\" read as 1\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LongCell, testing::Values(
    LongCellCase{"hundred_thousand_characters", "1" + std::string(100000, 'x'), "1" + std::string(39, 'x') + "…"},
    LongCellCase{"forty_characters_are_shown_whole", "1" + std::string(39, 'x'), "1" + std::string(39, 'x')},
    LongCellCase{"characters_not_bytes_are_counted", "1" + repeated("米", 40), "1" + repeated("米", 39) + "…"},
    LongCellCase{"line_breaks_and_tabs", "\"1\r\n\t2\"", "1\\r\\n\\t2"},
    LongCellCase{"other_control_characters", "\"1\x1B[31m\x7F\"", "1\\x1B[31m\\x7F"},
    LongCellCase{"c1_and_direction_controls", "1\xC2\x85\xE2\x80\xAE\xE2\x80\xA8", "1\\u0085\\u202E\\u2028"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// roadcalc SHEET [--explain] FIELD=TEXT...: the notes on standard error, one
// line each in Tab order and before a refusal; the exit status is the
// Calculate's.
struct FieldNotesCase {
    const char *tag;
    std::vector<std::string> args;
    // Whole standard error. A text read in part brings a note here but no refusal: cscd=1,835.60
    // is computed with status 0, where the same cell in a batch without --partial refuses its row
    // with 3.
    std::string err;
    int status = 0;
};

void PrintTo(const FieldNotesCase &c, std::ostream *os) { *os << c.tag; }

class FieldNotes : public testing::TestWithParam<FieldNotesCase>
{};

// Standard output is not compared here; the case is about the notes and the status being the same
// with and without --explain.
TEST_P(FieldNotes, name_each_input_read_in_part_or_thick_as_centimetres)
{
    const FieldNotesCase &c = GetParam();
    for (const bool explain : {false, true}) {
        std::vector<std::string> args = {"cjsl"};
        if (explain)
            args.emplace_back("--explain");
        // The option goes between the sheet and the fields, and the fields keep the order of the
        // case. That matters for the case that gives zlsdw before cdmj and expects the notes the
        // other way round.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result run = roadcalc(args);
        EXPECT_EQ(run.err, c.err) << (explain ? "--explain" : "once");
        EXPECT_EQ(run.status, c.status) << (explain ? "--explain" : "once");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FieldNotes, testing::Values(
    FieldNotesCase{"a_kerb_length_as_a_spreadsheet_shows_it", {"cdmj=1000", "cscd=1,835.60"},
                   "roadcalc: 侧石长度：“1,835.60” 只能读作 1\n"},
    FieldNotesCase{"a_thickness_above_a_metre", {"cdmj=1000", "xlsdw=3.5"},
                   "roadcalc: 车行道 细粒式沥青 厚度（米）：“3.5”，厚度 3.5 米？厘米请换算为米\n"},
    FieldNotesCase{"several_in_tab_order_whatever_the_order_given", {"zlsdw=6.5厘米", "cdmj=1,000"},
                   "roadcalc: 车道面积：“1,000” 只能读作 1\n"
                   "roadcalc: 车行道 中粒式沥青 厚度（米）：“6.5厘米” 只能读作 6.5；厚度 6.5 米？厘米请换算为米\n"},
    FieldNotesCase{"before_the_refusal", {"htdw=1e308", "cscd=1e308m"},
                   "roadcalc: 侧石长度：“1e308m” 只能读作 1E+308\n"
                   "roadcalc: 车行道 灰土12％ 厚度（米）：“1e308”，厚度 1E+308 米？厘米请换算为米\n"
                   "roadcalc: 计算结果超出数值范围，请检查输入！\n", 3},
    FieldNotesCase{"a_line_break_escaped", {"cscd=1\n2"}, "roadcalc: 侧石长度：“1\\n2” 只能读作 1\n"},
    FieldNotesCase{"none_for_defaults_blanks_and_inputs_no_step_reads", {"xlsdw=0.035", "cdmj=", "dbdw=abc"}, ""}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> all;
    std::stringstream in(text);
    // std::getline drops the line feed, and a final one starts no further line: "a\nb\n" gives two
    // entries and an empty text gives none. The size checks in the tests below count on this.
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

TEST(Template, has_a_row_of_the_window_defaults_to_copy_down)
{
    // With --no-bom the text starts straight at the first caption, so it can be compared whole.
    const Result run = roadcalc({"cjsl", "--template", "--no-bom"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "车道面积,侧石长度,人行道面积,筑边平石长度,车行道 细粒式沥青 厚度（米）,车行道 中粒式沥青 厚度（米）,"
              "车行道 下封层 厚度（米）,车行道 二灰碎石 厚度（米）,车行道 灰土12％ 厚度（米）,人行道 道板 "
              "厚度（米）,人行道 砂浆 厚度（米）,"
              "人行道 细石混凝土 厚度（米）,人行道 石灰土 厚度（米）\n"
              ",,,,0.035,0.065,0.005,0.2,0.2,0.05,0.02,0.05,0.15\n");
}

// Read back as it is, the template's row is a freshly opened window's
// Calculate, with nothing said; filled in, it reads as the window would.
TEST(Template, read_back_computes_as_a_fresh_window_of_every_sheet)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const std::string name(sheet->window.name);
        // Taken without --no-bom on purpose of the next step: captions outside ASCII with no mark
        // would bring the encoding note when read back, and standard error is expected to be
        // empty.
        const Result blank = roadcalc({name, "--template"});
        ASSERT_EQ(blank.status, 0) << name;
        const Result read = roadcalc({name, "--csv", "-"}, blank.out);
        EXPECT_EQ(read.status, 0) << name << read.err;
        EXPECT_EQ(read.err, "") << name;
        const std::vector<std::string> rows = lines(read.out);
        // A header and one row; without this check rows[1] could lie past the end.
        ASSERT_EQ(rows.size(), 2u) << name;

        // FIELD=TEXT lines, then warn=: the same texts as a row, error empty.
        std::string fresh;
        // Takes the text after each line's first "=" and puts a comma behind it. The comma after
        // the last line, warn, leaves the empty error cell that ends a computed row. Texts are
        // joined without CSV quoting, so the comparison holds only while none of them needs it.
        for (const std::string &line : lines(roadcalc({name}).out))
            fresh.append(line.substr(line.find('=') + 1)).append(",");
        EXPECT_EQ(rows[1], fresh) << name;
    }
}

TEST(Template, filled_in_with_the_quantities_alone_keeps_the_layers_as_the_window_does)
{
    const std::vector<std::string> blank = lines(roadcalc({"cjsl", "--template"}).out);
    ASSERT_EQ(blank.size(), 2u);
    // The splice below relies on the four quantities being the first columns and empty.
    ASSERT_TRUE(blank[1].starts_with(",,,,"));
    // substr(3) drops three of the four leading commas and keeps the fourth as the separator after
    // 100: ",,,,0.035,..." becomes "1000,200,500,100,0.035,...". The header line is reused as it
    // came, with any byte-order mark at its start.
    const std::string filled = blank[0] + "\n" + "1000,200,500,100" + blank[1].substr(3) + "\n";
    const Result run = roadcalc({"cjsl", "--csv", "-"}, filled);
    EXPECT_EQ(run.status, 0) << run.err;
    // lines() took the line feed off and kExampleRow has one, so it is put back. The layers filled
    // in from the template must give the same row as leaving their columns out.
    EXPECT_EQ(lines(run.out)[1] + "\n", kExampleRow);
}

} // namespace
} // namespace roadworks
