/*
 * Turns four measured quantities and a set of layer thicknesses into the material quantities of a
 * road without separator strip. The control table is the source of everything else: the text boxes
 * in its Tab order become the slots that the calculation names, and the sheet object ties both to
 * the buttons, the clear steps and the clock label. A Calculate works on a set of texts, reading
 * inputs as numbers, writing results back, and copying some results to rows that share them. Its
 * return value says whether a result came out negative.
 */
#include "sheets/road/cjsl.h"

namespace roadworks {
namespace {

constexpr std::string_view kKai = "楷体_GB2312";
constexpr std::string_view kSong = "宋体";

// clang-format off
constexpr Control kControls[] = {
    // Inputs and commands
    label("Label1", "车道面积\r\n", {360, 360, 855, 375}).captionOf("cdmj"),
    textBox("cdmj", "", {1440, 360, 1095, 270}).unitFrom("Label8"),
    label("Label2", "侧石长度\r\n", {360, 1080, 975, 255}).captionOf("cscd"),
    textBox("cscd", "", {1440, 1080, 1095, 270}).unitFrom("Label24"),
    label("Label3", "人行道面积\r\n", {6000, 360, 975, 255}).captionOf("rxdmj"),
    textBox("rxdmj", "", {7320, 360, 1095, 270}).unitFrom("Label23"),
    label("Label4", "筑边平石长度\r\n", {6000, 1080, 1095, 255}).captionOf("zbpscd"),
    textBox("zbpscd", "", {7320, 1080, 1095, 270}).unitFrom("Label26"),
    button("js", "计算", {480, 1920, 1335, 615}),
    button("qc", "清除", {3840, 1920, 1335, 615}),
    button("tc", "退出", {7080, 1920, 1335, 615}),

    // Carriageway layers
    label("Label5", "车行道", {600, 2760, 1815, 615}).withFont(kKai, 21.75).colored(kRed),
    label("Label7", "厚度（米）", {1560, 3480, 975, 255}),
    label("Label8", "数量（平方米）", {2880, 3480, 1335, 255}),
    label("Label6", "细粒式沥青", {120, 3840, 1095, 255}).captionOf("xlslqsl"),
    textBox("xlsdw", "0.035", {1560, 3840, 735, 270}).namedBy("Label6", "Label7").under("Label5"),
    textBox("xlslqsl", "", {2880, 3840, 1095, 270}).inColumn("Label8").under("Label5").asResult().asHeadline(),
    label("Label9", "中粒式沥青\r\n", {120, 4560, 1095, 255}).captionOf("zlslqsl"),
    textBox("zlsdw", "0.065", {1560, 4560, 735, 270}).namedBy("Label9", "Label7").under("Label5"),
    textBox("zlslqsl", "", {2880, 4560, 1095, 270}).inColumn("Label8").under("Label5").asResult(),
    label("Label10", "下封层\r\n", {120, 5160, 735, 255}).captionOf("xfcsl"),
    textBox("xfcdw", "0.005", {1560, 5160, 735, 270}).namedBy("Label10", "Label7").under("Label5"),
    textBox("xfcsl", "", {2880, 5160, 1095, 270}).inColumn("Label8").under("Label5").asResult(),
    label("Label11", "二灰碎石\r\n", {120, 5760, 855, 255}).captionOf("ehsssl"),
    textBox("ehssdw", "0.2", {1560, 5760, 735, 270}).namedBy("Label11", "Label7").under("Label5"),
    textBox("ehsssl", "", {2880, 5760, 1095, 270}).inColumn("Label8").under("Label5").asResult(),
    label("Label12", "灰土12％\r\n", {120, 6360, 975, 255}).captionOf("htsl"),
    textBox("htdw", "0.2", {1560, 6360, 735, 270}).namedBy("Label12", "Label7").under("Label5"),
    textBox("htsl", "", {2880, 6360, 1095, 270}).inColumn("Label8").under("Label5").asResult().asItem("12%灰土"),

    // Sidewalk layers
    label("Label13", "人行道\r\n", {6840, 2640, 1935, 615}).withFont(kKai, 21.75).colored(kRed),
    label("Label22", "厚度（米）", {6840, 3480, 975, 255}),
    label("Label23", "数量（平方米）", {8160, 3480, 1335, 255}),
    label("Label14", "道板面积\r\n", {5760, 3840, 975, 255}).captionOf("dbmjsl").headingRow("道板"),
    textBox("dbdw", "0.05", {6960, 3840, 735, 270}).namedBy("Label14", "Label22").under("Label13"),
    textBox("dbmjsl", "", {8160, 3840, 1095, 270}).inColumn("Label23").under("Label13").asResult(),
    label("Label15", "砂浆\r\n", {5760, 4560, 855, 255}).captionOf("sjsl"),
    textBox("sjdw", "0.02", {6960, 4560, 735, 270}).namedBy("Label15", "Label22").under("Label13"),
    textBox("sjsl", "", {8160, 4560, 1095, 270}).inColumn("Label23").under("Label13").asResult(),
    label("Label16", "细石混凝土\r\n", {5760, 5160, 975, 255}).captionOf("xshntsl"),
    textBox("xshntdw", "0.05", {6960, 5160, 735, 270}).namedBy("Label16", "Label22").under("Label13"),
    textBox("xshntsl", "", {8160, 5160, 1095, 270}).inColumn("Label23").under("Label13").asResult(),
    label("Label17", "石灰土\r\n", {5760, 5760, 975, 255}).captionOf("shtsl"),
    textBox("shtdw", "0.15", {6960, 5760, 735, 270}).namedBy("Label17", "Label22").under("Label13"),
    textBox("shtsl", "", {8160, 5760, 1095, 270}).inColumn("Label23").under("Label13").asResult(),

    // Stones and toe protection
    label("Label18", "平石", {5760, 6360, 975, 255}).captionOf("pssl"),
    textBox("pssl", "", {8160, 6360, 1095, 270}).under("Label13").asResult(),
    label("Label24", "米", {9360, 6360, 495, 255}).unitFor("pssl"),
    label("Label19", "侧石", {5760, 6840, 855, 255}).captionOf("cssl"),
    textBox("cssl", "", {8160, 6840, 1095, 270}).under("Label13").asResult(),
    label("Label25", "米", {9360, 6840, 495, 255}).unitFor("cssl"),
    label("Label20", "筑边平石", {5760, 7320, 975, 255}).captionOf("zbpssl"),
    textBox("zbpssl", "", {8160, 7320, 1095, 270}).under("Label13").asResult(),
    label("Label26", "米", {9360, 7320, 495, 255}).unitFor("zbpssl"),
    label("Label21", "混凝土护脚\r\n", {5760, 7800, 975, 255}).captionOf("hnthjsl"),
    label("Label27", "（立方米）", {6960, 7800, 975, 255}).unitFor("hnthjsl"),
    textBox("hnthjsl", "", {8160, 7800, 1095, 270}).under("Label13").asResult(),

    // Clock and note
    label("Label28", "", {360, 7200, 3855, 975}).withFont(kKai, 42, true).colored(kRed),
    label("Label29", "本工程计算公式引用Quillfen的EXCEL表，如有问题，请找Quillfen算帐！！！", {960, 8400, 7935, 495})
        .withFont(kSong, 12).colored(kDarkerGreen),
};

// This order also numbers the slots. fieldsOf skips the names that are not text boxes, so js, qc
// and tc take none and xlsdw, eighth here, gets slot 4 right after zbpscd in slot 3. A text box
// left out has no slot, and a calculation that names it does not compile.
constexpr std::string_view kTabOrder[] = {
    "cdmj", "cscd", "rxdmj", "zbpscd", "js", "qc", "tc",
    "xlsdw", "xlslqsl", "zlsdw", "zlslqsl", "xfcdw", "xfcsl", "ehssdw", "ehsssl", "htdw", "htsl",
    "dbdw", "dbmjsl", "sjdw", "sjsl", "xshntdw", "xshntsl", "shtdw", "shtsl",
    "pssl", "cssl", "zbpssl", "hnthjsl",
};

// Clear puts a single space in these fields, which isBlank counts as blank. The thicknesses, such
// as xlsdw and htdw, are absent, so they keep what the user set.
constexpr ClearStep kClear[] = {
    {"cdmj", " "}, {"rxdmj", " "}, {"cscd", " "}, {"zbpscd", " "},
    {"xlslqsl", " "}, {"zlslqsl", " "}, {"xfcsl", " "}, {"ehsssl", " "}, {"htsl", " "},
    {"dbmjsl", " "}, {"sjsl", " "}, {"xshntsl", " "}, {"shtsl", " "},
    {"pssl", " "}, {"cssl", " "}, {"zbpssl", " "}, {"hnthjsl", " "},
};
// clang-format on

constexpr auto &kFields = fieldsOf<kControls, kTabOrder>;

// One Calculate, step by step, on the working texts; says whether to warn.
bool calculateCjsl(Steps &steps)
{
    const StepsOf<kFields> s(steps);
    // Kerb length, lane area and base area are whole numbers.
    const Term K = s.whole(s.read("cscd"));
    // K is the rounded kerb length, so the steps below use a whole number even where cscd has
    // decimals. The write must precede the copy to cssl, which takes over the text pssl holds at
    // that moment.
    s.write("pssl", K);
    s.copy("pssl", "cssl");
    // A copy carries the text as typed, without rounding it or passing it through a number.
    s.copy("zbpscd", "zbpssl");

    // The rounded area A feeds both the surface layers and the base, so the two start from the
    // same whole number.
    const Term A = s.whole(s.read("cdmj"));
    // A strip 0.35 m wide along the kerb is taken off the lane area. With A = 1000 and K = 100, P
    // is 1000 − 35 = 965; with A = 30 it is −5, which sets off the warning.
    const Term P = A - K * 0.35;
    s.write("xlslqsl", P);
    s.write("zlslqsl", P);
    s.write("xfcsl", P);

    // The thickness of the four layers down to and including ehssdw; htdw is left out and enters
    // only at htsl. The default values give 0.065 + 0.035 + 0.005 + 0.2 = 0.305.
    const Term T = s.read("zlsdw") + s.read("xlsdw") + s.read("xfcdw") + s.read("ehssdw");
    // The base reaches past the lane area by a strip that widens by half of any added thickness.
    // With T = 0.305 the strip is 0.065 + 0.3 = 0.365 m, so K = 100 and A = 1000 give 1036.5,
    // which rounds to the even 1036.
    const Term B = s.whole(((T - 0.175) / 2 + 0.3) * K + A, "ehsssl");
    s.writePattern("ehsssl", B, Pattern::TwoToThreeDecimals);

    // Builds on the rounded B, not on the sum before rounding: with htdw = 0.2, K = 100 and B =
    // 1036 it gives 0.2 × 100 + 1036 = 1056.
    s.write("htsl", (s.read("htdw") / 2 + 0.1) * K + B);
    // Volume per metre of each stone times its length: 100 m of kerb and 50 m of zbpscd give
    // 3.6875 + 1.05 = 4.7375.
    s.write("hnthjsl", K * 0.036875 + s.read("zbpscd") * 0.021);
    // Takes the strips under the stones, 0.125 m and 0.12 m wide, off the sidewalk area: 500 −
    // 12.5 − 6 = 481.5 for the same lengths. The two copies after it need this result in place,
    // while shtsl takes the full area as typed.
    s.write("dbmjsl", s.read("rxdmj") - K * 0.125 - s.read("zbpscd") * 0.12);
    s.copy("dbmjsl", "sjsl");
    s.copy("dbmjsl", "xshntsl");
    s.copy("rxdmj", "shtsl");

    // sjsl and xshntsl hold the same text as dbmjsl, so testing dbmjsl covers them too.
    return s.anyNegative({"xlslqsl", "zlslqsl", "xfcsl", "dbmjsl"});
}

} // namespace

// The sheet is built on the first call and the same object is returned from then on, so callers
// may keep the reference. Its views point at the constant arrays above, which outlive it.
const CalculatorSheet &cjslSheet()
{
    static const CalculatorSheet sheet{
        .window = {.name = "cjsl",
                   .caption = "道路工程量（无机非分隔带）",
                   .icon = ":/icons/road.png",
                   .width = 9975,
                   .height = 8925,
                   .controls = kControls,
                   .tabOrder = kTabOrder},
        .fields = kFields.names,
        .calculateButton = "js",
        .clearButton = "qc",
        .exitButton = "tc",
        .clear = kClear,
        .clearFocus = {},
        .exitOrder = ExitOrder::ShowMainThenHide,
        .clockLabel = "Label28",
        .calculate = calculateCjsl,
    };
    return sheet;
}

} // namespace roadworks
