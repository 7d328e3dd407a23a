// The columns of an estimator's spreadsheet: labels beside the fields, fields
// named by their captions, --strict, --captions and --template.

#include "run.h"

#include "sheets/catalog.h"
#include "sheets/field_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// The whole output header of cjsl: 26 fields, inputs and results together, then warn and error. It
// ends in a newline and starts with a field, so a test can put label columns in front by plain
// concatenation.
const std::string kFields =
    "cdmj,cscd,rxdmj,zbpscd,xlsdw,xlslqsl,zlsdw,zlslqsl,xfcdw,xfcsl,ehssdw,ehsssl,htdw,htsl,"
    "dbdw,dbmjsl,sjdw,sjsl,xshntdw,xshntsl,shtdw,shtsl,pssl,cssl,zbpssl,hnthjsl,warn,error\n";
// Goes with the header above, cell for cell. The input rows give only the first four cells; the
// thicknesses, such as 0.035, are the sheet's defaults. The last comma leaves the error cell
// empty.
const std::string kExampleRow =
    "1000,200,500,100,0.035,930,0.065,930,0.005,930,0.2,1073.00,0.2,1113,0.05,463,0.02,463,"
    "0.05,463,0.15,500,200,200,100,9.475,no,\n";

// An input with labels, the output it gives, and the labels its note names.
struct LabelCase {
    const char *tag;
    std::string input;
    std::string output;
    std::string note;
};

// GoogleTest finds this by argument-dependent lookup and prints the tag on failure, so it must
// stay in the namespace of LabelCase.
void PrintTo(const LabelCase &c, std::ostream *os) { *os << c.tag; }

class Labels : public testing::TestWithParam<LabelCase>
{};

// Labels are not errors, so the status stays 0. A misspelt field shows the cost: xlsdv with 9
// passes through as a label, and xlsdw still comes out with its default 0.035.
TEST_P(Labels, pass_through_before_the_fields_and_are_named_once_on_standard_error)
{
    const LabelCase &c = GetParam();
    const Result run = roadcalc({"cjsl", "--csv", "-"}, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    // Labels move ahead of all fields but keep their order among themselves. For
    // cdmj,备注,cscd,rxdmj,桩号,zbpscd the output starts with 备注,桩号, and the cells 甲 and K0+100 move
    // with them.
    EXPECT_EQ(run.out, c.output);
    // Standard error is compared whole, so the note has to come once for the file and not once for
    // each row, as the case with two rows shows.
    EXPECT_EQ(run.err, utf8Note(c.input) +
                           "roadcalc: standard input, line 1: passed through as labels, naming no field of cjsl "
                           "(--strict refuses them): " +
                           c.note + "\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Labels, testing::Values(
    LabelCase{"chainage_before_the_fields", "桩号,cdmj,cscd,rxdmj,zbpscd\nK0+000,1000,200,500,100\nK0+100,1000,200,500,100\n",
              "桩号," + kFields + "K0+000," + kExampleRow + "K0+100," + kExampleRow, "'桩号'"},
    LabelCase{"labels_among_the_fields_keep_their_order", "cdmj,备注,cscd,rxdmj,桩号,zbpscd\n1000,甲,200,500,K0+100,100\n",
              "备注,桩号," + kFields + "甲,K0+100," + kExampleRow, "'备注', '桩号'"},
    LabelCase{"label_texts_are_kept_exactly", "名称,cdmj,cscd,rxdmj,zbpscd\n\" a,\"\"b\"\"\nc \",1000,200,500,100\n",
              "名称," + kFields + "\" a,\"\"b\"\"\nc \"," + kExampleRow, "'名称'"},
    LabelCase{"misspelt_field_is_a_label_and_keeps_its_default", "cdmj,cscd,rxdmj,zbpscd,xlsdv\n1000,200,500,100,9\n",
              "xlsdv," + kFields + "9," + kExampleRow, "'xlsdv'"},
    LabelCase{"empty_and_repeated_labels", "cdmj,,cscd,rxdmj,zbpscd,\n1000,x,200,500,100,y\n",
              ",," + kFields + "x,y," + kExampleRow, "'', ''"},
    LabelCase{"full_width_field_name_is_a_label", "ｃｄｍｊ,cdmj,cscd,rxdmj,zbpscd\n1,1000,200,500,100\n",
              "ｃｄｍｊ," + kFields + "1," + kExampleRow, "'ｃｄｍｊ'"},
    // First in the output, a label's own U+FEFF is quoted, so that it does not
    // read back as a byte-order mark and the label as the field it names.
    LabelCase{"label_starting_with_u_feff_is_quoted", "cdmj,\xEF\xBB\xBF" "cdmj,cscd,rxdmj,zbpscd\n1000,x,200,500,100\n",
              "\"\xEF\xBB\xBF" "cdmj\"," + kFields + "x," + kExampleRow, "'\xEF\xBB\xBF" "cdmj'"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Strict, refuses_a_label_as_before_and_changes_nothing_else)
{
    const Result labelled = roadcalc({"cjsl", "--strict", "--csv", "-"}, "桩号,cdmj\nK0,1\n");
    EXPECT_EQ(labelled.status, 2);
    EXPECT_EQ(labelled.out, "");
    EXPECT_NE(labelled.err.find("line 1: cjsl has no field '桩号'; its fields are cdmj, cscd"), std::string::npos)
        << labelled.err;

    // One column is named by its caption, 车道面积 for cdmj. Strict mode must accept it, since it
    // refuses labels and not captions.
    const std::string fieldsOnly = "车道面积,cscd,rxdmj,zbpscd\n1000,200,500,100\n";
    const Result strict = roadcalc({"cjsl", "--csv", "-", "--strict"}, fieldsOnly);
    EXPECT_EQ(strict.status, 0) << strict.err;
    EXPECT_EQ(strict.out, kFields + kExampleRow);
    EXPECT_EQ(strict.err, utf8Note(fieldsOnly));
}

std::vector<std::string> boxNames(const CalculatorSheet &sheet)
{
    // Includes result fields as well as inputs, copied into strings so that they can be joined
    // into CSV text.
    const auto boxes = sheet.fields;
    return {boxes.begin(), boxes.end()};
}

// A header of the given names in reverse Tab order, and a row that gives each
// text box a text of its own ("1.5", "2.5", ...), so that a column bound to the
// wrong field shows.
std::string everyBox(const std::vector<std::string> &names)
{
    std::string header, row;
    // Counts down with an unsigned index, so the test comes before the decrement. For the names a
    // and b it gives the header b,a and the row 2.5,1.5, where each number still follows the
    // field's own position.
    for (std::size_t i = names.size(); i-- > 0;) {
        header += names[i] + (i == 0 ? "\n" : ",");
        row += std::to_string(i + 1) + ".5" + (i == 0 ? "\n" : ",");
    }
    return header + row;
}

// Whether a run by captions said on standard error what the run by names
// said: no labels, and a note for each of the same cells (naming its column
// as the header does).
bool sameNotes(const std::string &byCaption, const std::string &byName)
{
    // Counts lines and does not compare them, because a note names its column as the header does
    // and the two headers differ.
    return byCaption.find("labels") == std::string::npos &&
           std::count(byCaption.begin(), byCaption.end(), '\n') == std::count(byName.begin(), byName.end(), '\n');
}

TEST(Captions, name_every_field_of_every_sheet_with_its_group_as_its_name_does)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const std::string name(sheet->window.name);
        std::vector<std::string> captions;
        for (const std::string &box : boxNames(*sheet))
            captions.push_back(fieldName(sheet->window, box));
        const Result byName = roadcalc({name, "--csv", "-"}, everyBox(boxNames(*sheet)));
        const Result byCaption = roadcalc({name, "--csv", "-"}, everyBox(captions));
        // The note from utf8Note depends on the input text, and the two runs read different texts.
        // The one for the caption input is therefore added to the other side before lines are
        // counted.
        EXPECT_TRUE(sameNotes(byCaption.err, utf8Note(everyBox(captions)) + byName.err)) << byCaption.err;
        EXPECT_EQ(byCaption.status, byName.status) << name;
        EXPECT_EQ(byCaption.out, byName.out) << name;
    }
}

TEST(Captions, name_a_field_alone_only_where_no_other_field_of_the_sheet_has_it)
{
    int ambiguous = 0;
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const std::string name(sheet->window.name);
        const std::vector<std::string> boxes = boxNames(*sheet);
        for (const std::string &box : boxes) {
            const std::string caption = fieldCaption(sheet->window, box);
            std::vector<std::string> sharing;
            // The list includes the box itself, so a size of one means that the caption is unique
            // in the sheet.
            for (const std::string &other : boxes)
                if (fieldCaption(sheet->window, other) == caption)
                    sharing.push_back(other);
            const Result run = roadcalc({name, "--csv", "-"}, caption + "\n7.5\n");
            if (sharing.size() == 1) {
                EXPECT_EQ(run.out, roadcalc({name, "--csv", "-"}, box + "\n7.5\n").out) << name << " " << caption;
                continue;
            }
            // Counts fields and not captions, so a caption shared by two fields adds two: 5 layers
            // * 2 kinds * 2 carriageways = 20. The fixed total also keeps the branch from silently
            // never running.
            ++ambiguous;
            EXPECT_EQ(run.status, 2) << name << " " << caption;
            EXPECT_NE(run.err.find("names more than one field of " + name), std::string::npos) << run.err;
            // The error has to offer every candidate by its full name and its field name, so that
            // the user can pick one.
            for (const std::string &other : sharing)
                EXPECT_NE(run.err.find(fieldName(sheet->window, other) + " (" + other + ")"), std::string::npos)
                    << run.err;
        }
    }
    EXPECT_EQ(ambiguous, 20) << "dl2: five layers, a thickness and a quantity each, in both carriageways";
}

// A header cell as an estimator might type a caption, and the field it names.
struct LooseCase {
    const char *tag;
    std::string sheet;
    std::string header;
    std::string field;
};

void PrintTo(const LooseCase &c, std::ostream *os) { *os << c.tag; }

class LooseCaptions : public testing::TestWithParam<LooseCase>
{};

TEST_P(LooseCaptions, name_the_field_without_blanks_and_with_ascii_for_full_width_forms)
{
    const LooseCase &c = GetParam();
    // Strict mode turns a caption that is not recognised into a failure. Without it the cell would
    // pass through as a label and the status would still be 0.
    const Result run = roadcalc({c.sheet, "--csv", "-", "--strict"}, c.header + "\n7.5\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, roadcalc({c.sheet, "--csv", "-"}, c.field + "\n7.5\n").out);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LooseCaptions, testing::Values(
    LooseCase{"without_the_blank", "cjsl", "细粒式沥青厚度（米）", "xlsdw"},
    LooseCase{"ascii_parentheses", "cjsl", "细粒式沥青 厚度(米)", "xlsdw"},
    LooseCase{"ascii_percent", "cjsl", "灰土12% 厚度（米）", "htdw"},
    LooseCase{"full_width_percent", "dl2", "非机动车道 12％灰土 厚度（米）", "Text23"},
    LooseCase{"ideographic_spaces_and_blanks_at_the_ends", "dl2", " 机动车道　细粒式沥青　厚度（米）\t", "Text5"},
    LooseCase{"group_without_a_blank", "tsldcl", "结果平均清淤深度", "Text11"},
    LooseCase{"full_width_colon", "jtgcl", "标线面积共计:", "Text10"},
    LooseCase{"the_label_s_colon", "jtgcl", "标线面积共计：", "Text10"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(Captions, naming_a_field_twice_is_a_usage_error)
{
    // The second cell has a blank inside and still counts as the caption of cdmj. The message
    // quotes both cells as they were typed.
    const Result run = roadcalc({"cjsl", "--csv", "-"}, "cdmj,车道 面积\n1,2\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 1: the header names the field cdmj twice, as 'cdmj' and as '车道 面积'"),
              std::string::npos)
        << run.err;
}

TEST(Captions, in_the_output_header_read_back_as_the_same_fields)
{
    // The second row brings negative results into the round trip: 50 gives -20 in the asphalt
    // columns and 20 gives -17 in the paving ones.
    const std::string input = "桩号,车道面积,侧石长度,人行道面积,筑边平石长度\nK0,1000,200,500,100\nK1,50,200,20,100\n";
    const Result first = roadcalc({"cjsl", "--captions", "--csv", "-"}, input);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')),
              "桩号,车道面积,侧石长度,人行道面积,筑边平石长度,车行道 细粒式沥青 厚度（米）,车行道 细粒式沥青,车行道 "
              "中粒式沥青 厚度（米）,"
              "车行道 中粒式沥青,车行道 下封层 厚度（米）,车行道 下封层,车行道 二灰碎石 厚度（米）,车行道 "
              "二灰碎石,车行道 灰土12％ 厚度（米）,车行道 灰土12％,"
              "人行道 道板 厚度（米）,人行道 道板面积,人行道 砂浆 厚度（米）,人行道 砂浆,人行道 细石混凝土 "
              "厚度（米）,人行道 细石混凝土,人行道 石灰土 厚度（米）,"
              "人行道 石灰土,人行道 平石,人行道 侧石,人行道 筑边平石,人行道 混凝土护脚,warn,error");
    // Feeds the output back as input, with its label, result, warn and error columns. Equal output
    // means that no column changed its role; had warn or error been taken for a label, it would
    // have moved to the front.
    const Result again = roadcalc({"cjsl", "--csv", "-", "--captions"}, first.out);
    EXPECT_EQ(again.out, first.out);
    // The option changes only the header line, so everything after the first newline must match
    // the run without it.
    EXPECT_EQ(roadcalc({"cjsl", "--csv", "-"}, input).out,
              "桩号," + kFields + first.out.substr(first.out.find('\n') + 1));
}

TEST(Template, names_the_inputs_of_every_sheet_so_that_a_filled_row_reads_as_they_do)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const std::string name(sheet->window.name);
        const Result blank = roadcalc({name, "--template"});
        ASSERT_EQ(blank.status, 0) << blank.err;
        ASSERT_TRUE(blank.out.starts_with("\xEF\xBB\xBF")) << name;
        // Keeps the byte-order mark and the newline, so the header is used just as a user would
        // find it in the saved template.
        const std::string header = blank.out.substr(0, blank.out.find('\n') + 1);

        std::vector<std::string> inputs;
        std::string row;
        for (const std::string &box : boxNames(*sheet))
            if (!sheet->window.find(box)->result) {
                inputs.push_back(box);
                // Numbers the inputs as 1.25,2.25,3.25 and so on. As no two cells are equal, a
                // template column that leads to the wrong field changes the output.
                row.append(row.empty() ? "" : ",").append(std::to_string(inputs.size())).append(".25");
            }
        std::string byName;
        for (const std::string &box : inputs)
            byName.append(byName.empty() ? "" : ",").append(box);
        const Result filled = roadcalc({name, "--csv", "-"}, header + row + "\n");
        // The mark is put before this header too, so both runs read input that begins alike and
        // differs only in how the columns are named.
        const Result expected = roadcalc({name, "--csv", "-"}, "\xEF\xBB\xBF" + byName + "\n" + row + "\n");
        EXPECT_TRUE(sameNotes(filled.err, expected.err)) << filled.err;
        EXPECT_EQ(filled.out, expected.out) << name;
    }
}

TEST(Template, of_dl2_qualifies_each_layer_by_its_carriageway)
{
    // The second line holds the defaults: four empty cells, the ten layer thicknesses from 0.035
    // to 0.15, then four more empty cells, which makes 18 like the header.
    const Result run = roadcalc({"dl2", "--no-bom", "--template"});
    EXPECT_EQ(run.out,
              "车道面积（平方米）,非机动车道面积（平方米）,机动车道侧石（米）,非机动车道侧石（米）,"
              "机动车道 细粒式沥青 厚度（米）,机动车道 粗或中粒式沥青 厚度（米）,机动车道 下封层 厚度（米）,"
              "机动车道 二灰碎石 厚度（米）,机动车道 12%灰土 厚度（米）,非机动车道 细粒式沥青 厚度（米）,"
              "非机动车道 粗或中粒式沥青 厚度（米）,非机动车道 下封层 厚度（米）,非机动车道 二灰碎石 厚度（米）,"
              "非机动车道 12%灰土 厚度（米）,机动车道筑边平石（米）,非机动车道筑边平石（米）,"
              "人行道面积（平方米）,人行道侧石（米）\n"
              ",,,,0.035,0.065,0.005,0.2,0.2,0.035,0.045,0.01,0.15,0.15,,,,\n");
}

} // namespace
} // namespace roadworks
