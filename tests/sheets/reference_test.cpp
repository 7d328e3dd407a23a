/*
 * Checks three reference windows, Form2, xx and dl, as the tables a reader sees and not as raw
 * captions. readRow splits a label's caption at its spaces into cells, gaps and starting columns;
 * the row cases compare the cells and gaps, and the Form2 column test compares the starting
 * columns from row to row. Other cases look at the headings, the order of the rows and the windows
 * themselves. Tests that need one label by name fetch it through control(), which throws when the
 * window lacks it.
 */
#include "sheets/reference/reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {
namespace {

// A reference row read back into what a reader sees: its cells, the runs of
// spaces between them and the spaces after the last one.
struct Row {
    std::vector<std::string> cells;
    // Holds only the spaces between two cells, so a row with cells has one gap fewer than it has
    // cells.
    std::vector<int> gaps;
    int trailing = 0;
    int leading = 0;
    // Counted by width and not by bytes or characters: "d500" takes 4 places, so after 26 spaces
    // the second cell starts at 30.
    std::vector<int> starts; // each cell's first column, in half-width places
};

// Every non-ASCII character in these captions (CJK, "～", "（）") is
// full-width and takes two half-width places in the standard font.
int places(unsigned char leadByte) { return leadByte < 0x80 ? 1 : 2; }

// Walks the caption once, one UTF-8 character at a time. Spaces are only counted until a cell
// begins; the count is then filed as leading or as a gap, and what is still counted at the end
// becomes trailing. A caption of nothing but spaces gives no cells, a leading of 0 and the whole
// count in trailing.
Row readRow(std::string_view caption)
{
    Row row;
    int column = 0;
    int spaces = 0;
    bool inCell = false;
    for (std::size_t i = 0; i < caption.size();) {
        const auto lead = static_cast<unsigned char>(caption[i]);
        std::size_t length = 1;
        // The first byte tells how long a UTF-8 character is. "～" begins with 0xEF and takes 3
        // bytes, so it is copied whole and measured once.
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        if (lead == ' ') {
            ++spaces;
            inCell = false;
        } else {
            if (!inCell) {
                if (row.cells.empty())
                    row.leading = spaces;
                else
                    row.gaps.push_back(spaces);
                // Without this reset the next gap would include the spaces just filed.
                spaces = 0;
                row.cells.emplace_back();
                // column still stands at this character, because it moves on only at the end of
                // the pass.
                row.starts.push_back(column);
                inCell = true;
            }
            row.cells.back() += caption.substr(i, length);
        }
        // column advances by width and i by bytes; for "～" that is 2 and 3.
        column += places(lead);
        i += length;
    }
    row.trailing = spaces;
    return row;
}

// Throws instead of using an ASSERT, which works only in functions that return void. gtest reports
// the exception as a failure of the running test, and the message names both the control and the
// window.
const Control &control(const WindowDesign &window, std::string_view name)
{
    const Control *c = window.find(name);
    if (c == nullptr)
        throw std::runtime_error("no control " + std::string(name) + " on " + std::string(window.name));
    return *c;
}

// A table row as the sheet shows it: cells, the spaces between them and after them.
struct RowCase {
    const char *tag;
    // Called inside the test, so the window is fetched there and not while the cases are listed.
    const WindowDesign &(*window)();
    const char *name;
    // Empty for a row that stands directly on the window and in no frame.
    const char *frame;
    std::vector<std::string> cells;
    std::vector<int> gaps;
    // Spaces after the last cell cannot be seen on the sheet, yet they belong to the caption and
    // are compared like the others.
    int trailing;
};

// gtest uses this to show a case in its messages; without it, it would print the bytes of the
// struct.
void PrintTo(const RowCase &c, std::ostream *os) { *os << c.tag; }

class ReferenceRows : public testing::TestWithParam<RowCase>
{};

TEST_P(ReferenceRows, caption_holds_the_cells_with_every_space_as_drawn)
{
    const RowCase &c = GetParam();
    const Control &label = control(c.window(), c.name);
    EXPECT_EQ(label.kind, ControlKind::Label);
    EXPECT_EQ(label.parent, std::string_view(c.frame));
    const Row row = readRow(label.text);
    // Leading spaces are in neither the cells nor the gaps, so without this check a row shifted to
    // the right would pass.
    EXPECT_EQ(row.leading, 0);
    EXPECT_EQ(row.cells, c.cells);
    EXPECT_EQ(row.gaps, c.gaps);
    EXPECT_EQ(row.trailing, c.trailing);
}

TEST_P(ReferenceRows, row_shows_in_the_standard_font_and_colour_so_its_columns_line_up)
{
    const Control &label = control(GetParam().window(), GetParam().name);
    // An empty family with 0 points is the standard font. In a font of its own a row could keep
    // every space and still lose its columns.
    EXPECT_TRUE(label.font.family.empty()) << label.font.family;
    EXPECT_EQ(label.font.points, 0);
    EXPECT_FALSE(label.color.has_value());
    EXPECT_FALSE(label.border);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Form2, ReferenceRows, testing::Values(
    RowCase{"d400_has_only_a_sewage_value_and_a_trailing_space", form2Window, "Label5", "", {"d400", "0.0015"}, {49}, 1},
    RowCase{"d500", form2Window, "Label6", "", {"d500", "0.0012", "0.0012"}, {26, 17}, 0},
    RowCase{"d600", form2Window, "Label7", "", {"d600", "0.001", "0.001"}, {26, 18}, 0},
    RowCase{"d800", form2Window, "Label8", "", {"d800", "0.001", "0.0008"}, {26, 18}, 0},
    RowCase{"d1000", form2Window, "Label9", "", {"d1000", "0.001", "0.0008"}, {25, 18}, 0},
    RowCase{"spacing_200_400", form2Window, "Label11", "", {"200～400", "40", "30"}, {23, 21}, 0},
    RowCase{"spacing_500_700", form2Window, "Label15", "", {"500～700", "60", "50"}, {23, 21}, 0},
    RowCase{"spacing_800_1000", form2Window, "Label16", "", {"800～1000", "80", "70"}, {22, 21}, 0},
    RowCase{"spacing_1100_1500", form2Window, "Label17", "", {"1100～1500", "100", "90"}, {21, 20}, 0},
    RowCase{"spacing_1500_2000", form2Window, "Label18", "", {">1500且<2000", "120", "100"}, {18, 20}, 0}),
    [](const auto &info) { return std::string(info.param.tag); });

// The gaps make up for the length of the first cell. "3X2F" with 40 spaces and "3X2PVC" with 38
// both put the second cell at place 44. In Frame3 the 6 places of "手孔井" with 24 spaces and the 10
// places of "直通人孔井" with 20 both lead to place 30.
INSTANTIATE_TEST_SUITE_P(Xx, ReferenceRows, testing::Values(
    RowCase{"steel_3x2", xxWindow, "Label12", "Frame1", {"3X2F", "342X228"}, {40}, 0},
    RowCase{"steel_6x1", xxWindow, "Label1", "Frame1", {"6X1F", "684X114"}, {40}, 0},
    RowCase{"steel_6x2", xxWindow, "Label2", "Frame1", {"6X2F", "684X228"}, {40}, 0},
    RowCase{"steel_6x3", xxWindow, "Label3", "Frame1", {"6X3F", "684X342"}, {40}, 0},
    RowCase{"steel_5x3", xxWindow, "Label4", "Frame1", {"5X3F", "570X342"}, {40}, 0},
    RowCase{"pvc_3x2", xxWindow, "Label5", "Frame2", {"3X2PVC", "440X315"}, {38}, 0},
    RowCase{"pvc_4x3", xxWindow, "Label6", "Frame2", {"4X3PVC", "645X450"}, {38}, 0},
    RowCase{"pvc_5x3", xxWindow, "Label7", "Frame2", {"5X3PVC", "610X440"}, {38}, 0},
    RowCase{"pvc_6x3", xxWindow, "Label8", "Frame2", {"6X3PVC", "684X342"}, {38}, 0},
    RowCase{"hand_hole", xxWindow, "Label9", "Frame3", {"手孔井", "DH1.2B1.5", "/", "DH1.2B1.4"}, {24, 2, 3}, 0},
    RowCase{"straight_manhole", xxWindow, "Label10", "Frame3", {"直通人孔井", "DH2.3B2.2", "/", "DH2.3B1.4"}, {20, 2, 3}, 0},
    RowCase{"four_way_manhole", xxWindow, "Label11", "Frame3", {"四通人孔井", "DH2.3B3.2", "/", "DH2.3B1.9"}, {20, 1, 2}, 0}),
    [](const auto &info) { return std::string(info.param.tag); });

// Each first cell is 7 characters long, so one gap of 30 puts each second cell at place 37. Two of
// the rows also end in spaces, 1 and 18 of them.
INSTANTIATE_TEST_SUITE_P(Dl, ReferenceRows, testing::Values(
    RowCase{"upvc_5x1", dlWindow, "Label2", "", {"5X1UPVC", "1230X450"}, {30}, 0},
    RowCase{"upvc_5x2", dlWindow, "Label3", "", {"5X2UPVC", "1230X650"}, {30}, 0},
    RowCase{"upvc_5x3", dlWindow, "Label4", "", {"5X3UPVC", "1230X900"}, {30}, 0},
    RowCase{"upvc_6x2", dlWindow, "Label9", "", {"6X2UPVC", "1500X650"}, {30}, 0},
    RowCase{"upvc_6x3", dlWindow, "Label10", "", {"6X3UPVC", "1500X900"}, {30}, 0},
    RowCase{"upvc_8x3", dlWindow, "Label11", "", {"8X3UPVC", "1960X900"}, {30}, 0},
    RowCase{"cpvc_2x1", dlWindow, "Label13", "", {"2X1CPVC", "570X160"}, {30}, 0},
    RowCase{"cpvc_4x1_keeps_one_trailing_space", dlWindow, "Label20", "", {"4X1CPVC", "1030X216"}, {30}, 1},
    RowCase{"cpvc_4x2", dlWindow, "Label12", "", {"4X2CPVC", "1070X466"}, {30}, 0},
    RowCase{"cpvc_5x1", dlWindow, "Label6", "", {"5X1CPVC", "1168X216"}, {30}, 0},
    RowCase{"cpvc_5x2", dlWindow, "Label7", "", {"5X2CPVC", "1168X466"}, {30}, 0},
    RowCase{"cpvc_5x3", dlWindow, "Label8", "", {"5X3CPVC", "1168X716"}, {30}, 0},
    RowCase{"cpvc_6x1", dlWindow, "Label14", "", {"6X1CPVC", "1530X216"}, {30}, 0},
    RowCase{"cpvc_6x2", dlWindow, "Label15", "", {"6X2CPVC", "1530X456"}, {30}, 0},
    RowCase{"cpvc_6x3", dlWindow, "Label16", "", {"6X3CPVC", "1530X716"}, {30}, 0},
    RowCase{"cpvc_8x2_keeps_eighteen_trailing_spaces", dlWindow, "Label17", "", {"8X2CPVC", "1990X466"}, {30}, 18},
    RowCase{"cpvc_8x3", dlWindow, "Label18", "", {"8X3CPVC", "1878X716"}, {30}, 0},
    RowCase{"cpvc_9x2", dlWindow, "Label19", "", {"9X2CPVC", "2200X466"}, {30}, 0}),
    [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// Titles, column and group headings and frame captions: a text in its own font.
struct HeadingCase {
    const char *tag;
    const WindowDesign &(*window)();
    const char *name;
    ControlKind kind;
    const char *caption;
    DesignFont font;
    // Empty when the control must have no colour of its own; a colour that turned up there would
    // fail the comparison.
    std::optional<Bgr> color;
};

void PrintTo(const HeadingCase &c, std::ostream *os) { *os << c.tag; }

class ReferenceHeadings : public testing::TestWithParam<HeadingCase>
{};

TEST_P(ReferenceHeadings, shows_its_caption_in_its_font_and_colour)
{
    const HeadingCase &c = GetParam();
    const Control &heading = control(c.window(), c.name);
    EXPECT_EQ(heading.kind, c.kind);
    EXPECT_EQ(heading.text, std::string_view(c.caption));
    EXPECT_EQ(heading.font.family, c.font.family);
    EXPECT_EQ(heading.font.points, c.font.points);
    EXPECT_EQ(heading.font.bold, c.font.bold);
    EXPECT_EQ(heading.color, c.color);
    // The frames among the cases are held to this as well: none of them sits inside another.
    EXPECT_TRUE(heading.parent.empty());
}

// The three xx frames are expected in this font and without a colour, because the look of their
// captions is set once for the whole window; XxFrames checks it there.
constexpr DesignFont kStandard{};
constexpr DesignFont kTitle{"楷体_GB2312", 15, true};
constexpr DesignFont kGroup{"宋体", 12, true};
constexpr auto kLabel = ControlKind::Label;
constexpr auto kFrame = ControlKind::Frame;

// clang-format off
INSTANTIATE_TEST_SUITE_P(All, ReferenceHeadings, testing::Values(
    HeadingCase{"form2_slope_title", form2Window, "Label10", kLabel, "管径和坡度", kTitle, kBlack},
    HeadingCase{"form2_slope_diameter", form2Window, "Label2", kLabel, "管径", kStandard, {}},
    HeadingCase{"form2_slope_storm", form2Window, "Label3", kLabel, "雨水", kStandard, {}},
    HeadingCase{"form2_slope_sewage", form2Window, "Label4", kLabel, "污水", kStandard, {}},
    HeadingCase{"form2_spacing_title", form2Window, "Label1", kLabel, "检查井最大间距", kTitle, kBlack},
    HeadingCase{"form2_spacing_diameter", form2Window, "Label12", kLabel, "管径", kStandard, {}},
    HeadingCase{"form2_spacing_storm", form2Window, "Label13", kLabel, "雨水", kStandard, {}},
    HeadingCase{"form2_spacing_sewage", form2Window, "Label14", kLabel, "污水", kStandard, {}},
    HeadingCase{"xx_steel_frame", xxWindow, "Frame1", kFrame, "钢管资料（F管）", kStandard, {}},
    HeadingCase{"xx_pvc_frame", xxWindow, "Frame2", kFrame, "PVC管资料", kStandard, {}},
    HeadingCase{"xx_marks_frame", xxWindow, "Frame3", kFrame, "井的标号", kStandard, {}},
    HeadingCase{"dl_upvc_group", dlWindow, "Label1", kLabel, "UPVC管", kGroup, kRed},
    HeadingCase{"dl_cpvc_group", dlWindow, "Label5", kLabel, "CPVC管", kGroup, kRed}),
    [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// The rows of one table or frame, in the order the window lists them; a row
// is a label of several cells, so titles and headings (one word) drop out.
std::vector<std::string> rowsIn(const WindowDesign &window, std::string_view parent, int fromTop, int toTop)
{
    std::vector<std::string> names;
    for (const Control &c : window.controls)
        if (c.kind == ControlKind::Label && c.parent == parent && c.at.top >= fromTop && c.at.top < toTop &&
            c.text.find(' ') != std::string_view::npos)
            names.emplace_back(c.name);
    return names;
}

struct OrderCase {
    const char *tag;
    const WindowDesign &(*window)();
    const char *parent;
    // The tables of Form2 and dl have no frames, so only this range tells them apart. For xx the
    // parent does that, and the range simply spans the window's height of 5625.
    int fromTop;
    int toTop;
    std::vector<std::string> names;
};

void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.tag; }

class ReferenceOrder : public testing::TestWithParam<OrderCase>
{};

TEST_P(ReferenceOrder, rows_are_listed_top_to_bottom_as_named)
{
    const OrderCase &c = GetParam();
    const WindowDesign &window = c.window();
    // An extra, missing or misplaced row ends the test here. The loop then compares each row with
    // the one before it, so the listed order is also the order on the sheet; two rows at the same
    // height fail.
    ASSERT_EQ(rowsIn(window, c.parent, c.fromTop, c.toTop), c.names);
    for (std::size_t i = 1; i < c.names.size(); ++i)
        EXPECT_LT(control(window, c.names[i - 1]).at.top, control(window, c.names[i]).at.top)
            << c.names[i - 1] << " above " << c.names[i];
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(All, ReferenceOrder, testing::Values(
    OrderCase{"form2_slopes", form2Window, "", 0, 3240, {"Label5", "Label6", "Label7", "Label8", "Label9"}},
    OrderCase{"form2_spacing", form2Window, "", 3240, 6660, {"Label11", "Label15", "Label16", "Label17", "Label18"}},
    OrderCase{"xx_steel", xxWindow, "Frame1", 0, 5625, {"Label12", "Label1", "Label2", "Label3", "Label4"}},
    OrderCase{"xx_pvc", xxWindow, "Frame2", 0, 5625, {"Label5", "Label6", "Label7", "Label8"}},
    OrderCase{"xx_marks", xxWindow, "Frame3", 0, 5625, {"Label9", "Label10", "Label11"}},
    OrderCase{"dl_upvc", dlWindow, "", 0, 2880, {"Label2", "Label3", "Label4", "Label9", "Label10", "Label11"}},
    OrderCase{"dl_cpvc", dlWindow, "", 2880, 6495,
              {"Label13", "Label20", "Label12", "Label6", "Label7", "Label8", "Label14", "Label15", "Label16",
               "Label17", "Label18", "Label19"}}),
    [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

// A Form2 row: the columns its cells stand in, and how many half-width places
// right of the table's unshifted row its later cells sit (the first cell
// always starts at the label's left edge).
struct ColumnRow {
    const char *name;
    // The table column of each cell, counted from 0. Label5 has {0, 2} because its row has no cell
    // in the middle column.
    std::vector<int> columns;
    int shift;
};

// Each column's place in the table's unshifted rows; every row's later cells
// must start there plus the row's shift.
std::vector<int> checkColumns(const WindowDesign &window, const std::vector<ColumnRow> &rows)
{
    // One place for each of the three columns, -1 until a row with a cell in that column sets it.
    std::vector<int> reference(3, -1);
    for (const ColumnRow &r : rows) {
        const Row row = readRow(control(window, r.name).text);
        EXPECT_EQ(row.starts.size(), r.columns.size()) << r.name;
        // A wrong number of cells has been reported by now but does not stop the test, so the
        // shorter length keeps the loop inside both vectors.
        for (std::size_t i = 0; i < std::min(row.starts.size(), r.columns.size()); ++i) {
            int &expected = reference[static_cast<std::size_t>(r.columns[i])];
            // Taking off the shift makes rows comparable. "200～400" takes 8 places and 23 spaces
            // follow, so its second cell starts at 31, less 1 is 30; ">1500且<2000" takes 12 places
            // and 18 spaces follow, which is 30 without a shift. The first column stays as it is.
            const int place = row.starts[i] - (r.columns[i] > 0 ? r.shift : 0);
            // The first row with a cell in the column sets the place and so agrees with itself. A
            // failure therefore names the row that differs from that first one.
            if (expected < 0)
                expected = place;
            EXPECT_EQ(place, expected) << r.name << " cell " << i << " in column " << r.columns[i];
        }
    }
    return reference;
}

TEST(Form2Columns, every_cell_of_a_column_starts_at_the_same_place)
{
    const WindowDesign &window = form2Window();
    // Upper table: d400 has no storm-water value, its sewage value stands in the third column.
    const std::vector<int> slopes = checkColumns(window, {
                                                             {"Label6", {0, 1, 2}, 0},
                                                             {"Label5", {0, 2}, 0},
                                                             {"Label7", {0, 1, 2}, 0},
                                                             {"Label8", {0, 1, 2}, 0},
                                                             {"Label9", {0, 1, 2}, 0},
                                                         });
    // Lower table: "～" takes two places, so the ranges sit one place right of ">1500且<2000".
    const std::vector<int> spacing = checkColumns(window, {
                                                              {"Label18", {0, 1, 2}, 0},
                                                              {"Label11", {0, 1, 2}, 1},
                                                              {"Label15", {0, 1, 2}, 1},
                                                              {"Label16", {0, 1, 2}, 1},
                                                              {"Label17", {0, 1, 2}, 1},
                                                          });
    // Both tables come out at places 0, 30 and 53.
    EXPECT_EQ(slopes, spacing) << "the lower table's unshifted row lines up with the upper table";
    // Two columns that no row had filled would both be -1 and could pass the comparison above;
    // here they fail.
    EXPECT_LT(slopes[1], slopes[2]);
}

struct WindowCase {
    const char *tag;
    const WindowDesign &(*window)();
    const char *name;
    const char *caption;
    int width;
    int height;
    // Empty for a window that sets no opening place, as dl does.
    std::optional<ScreenPosition> position;
};

void PrintTo(const WindowCase &c, std::ostream *os) { *os << c.tag; }

class ReferenceWindow : public testing::TestWithParam<WindowCase>
{};

TEST_P(ReferenceWindow, is_a_fixed_sheet_of_one_line_labels)
{
    const WindowCase &c = GetParam();
    const WindowDesign &window = c.window();
    EXPECT_EQ(window.name, std::string_view(c.name));
    EXPECT_EQ(window.caption, std::string_view(c.caption));
    EXPECT_EQ(window.width, c.width);
    EXPECT_EQ(window.height, c.height);
    // Has to be an ASSERT: if only the case had a position, the lines below would dereference an
    // empty optional.
    ASSERT_EQ(window.position.has_value(), c.position.has_value());
    if (c.position) {
        EXPECT_EQ(window.position->left, c.position->left);
        EXPECT_EQ(window.position->top, c.position->top);
    }
    EXPECT_FALSE(window.icon.empty());
    // A caption that wrapped would break a row at its long run of spaces and tear its cells apart.
    EXPECT_FALSE(window.labelsWrap);
    // The loop below admits only labels and frames, so there is nothing to tab to and no button
    // that could cancel.
    EXPECT_TRUE(window.tabOrder.empty());
    EXPECT_TRUE(window.cancelButton.empty());
    for (const Control &control : window.controls) {
        EXPECT_TRUE(control.kind == ControlKind::Label || control.kind == ControlKind::Frame) << control.name;
        // find goes by name and returns one control. If two shared a name, the other one would not
        // get its own address back.
        EXPECT_EQ(window.find(control.name), &control) << control.name << " is listed twice";
        if (!control.parent.empty()) {
            const Control *frame = window.find(control.parent);
            ASSERT_NE(frame, nullptr) << control.name << " sits in " << control.parent;
            EXPECT_EQ(frame->kind, ControlKind::Frame);
            // Both pointers lie in window.controls, so subtracting data() turns them into indexes,
            // and the check is about the order of listing.
            EXPECT_LT(frame - window.controls.data(), &control - window.controls.data())
                << control.parent << " comes before " << control.name;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(All, ReferenceWindow, testing::Values(
    WindowCase{"form2", form2Window, "Form2", "井间距和坡度", 6300, 6660, ScreenPosition{4410, 4260}},
    WindowCase{"xx", xxWindow, "xx", "信息井资料", 5475, 5625, ScreenPosition{3945, 2580}},
    WindowCase{"dl_opens_at_the_default_place", dlWindow, "dl", "电力井资料", 4710, 6495, std::nullopt}),
    [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(XxFrames, captions_are_bold_red_and_the_first_frame_overhangs_the_window)
{
    const WindowDesign &window = xxWindow();
    EXPECT_EQ(window.frameCaptionFont.family, "宋体");
    // 10.5 is exact in binary, so it can be compared without a tolerance.
    EXPECT_EQ(window.frameCaptionFont.points, 10.5);
    EXPECT_TRUE(window.frameCaptionFont.bold);
    EXPECT_EQ(window.frameCaptionColor, kRed);
    const Control &frame1 = control(window, "Frame1");
    EXPECT_EQ(frame1.at.width, 5415);
    // With a frame width of 5415 and a window width of 5475, an overhang of 60 puts the frame's
    // left edge at 120. The test holds the frame to running past the edge, so moving it inside the
    // window fails here.
    EXPECT_EQ(frame1.at.left + frame1.at.width - window.width, 60);
}

} // namespace
} // namespace roadworks
