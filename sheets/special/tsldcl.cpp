#include "sheets/special/tsldcl.h"

namespace roadworks {
namespace {

// Used for the captions of the first three inputs; apart from the closing note, the other labels
// name no font.
constexpr std::string_view kZhongSong = "华文中宋";
constexpr std::string_view kLi = "隶书";

// clang-format off
constexpr Control kControls[] = {
    // Inputs and commands
    label("Label1", "处理面积（平方米）", {120, 360, 2175, 375}).withFont(kZhongSong, 10.5).captionOf("Text1"),
    textBox("Text1", "", {2040, 360, 975, 270}),
    label("Label2", "淤泥顶标高（米）", {3960, 360, 1695, 255}).withFont(kZhongSong, 10.5).captionOf("Text2"),
    textBox("Text2", "", {5880, 360, 975, 270}),
    label("Label3", "清淤深度（米）", {480, 960, 1575, 255}).withFont(kZhongSong, 10.5).captionOf("Text3"),
    textBox("Text3", "", {2040, 960, 975, 270}),
    label("Label4", "道路设计标高（米）", {3960, 960, 1815, 255}).captionOf("Text4"),
    textBox("Text4", "", {5880, 960, 975, 270}),
    label("Label5", "回填毛片高度（米）", {240, 1440, 1815, 255}).captionOf("Text5"),
    textBox("Text5", "", {2040, 1440, 975, 270}),
    button("Command1", "计算", {480, 3000, 975, 375}),
    button("Command2", "清除", {3000, 3000, 975, 375}),
    button("Command3", "退出", {5280, 3000, 975, 375}),

    // Layer thicknesses
    frame("Frame1", "路面结构", {120, 1920, 6735, 735}),
    label("Label6", "道路结构层厚度（米）", {120, 360, 1815, 255}).in("Frame1").colored(kDarkerGreen).captionOf("Text6"),
    textBox("Text6", "0.505", {1920, 360, 975, 270}).in("Frame1"),
    label("Label7", "路基灰土厚度（米）", {3600, 360, 1695, 255}).in("Frame1").colored(kDarkerGreen).captionOf("Text7"),
    textBox("Text7", "0.4", {5400, 360, 975, 270}).in("Frame1"),

    // Results: the area and the volumes add up over ditches; levels and the
    // average depth do not
    frame("Frame2", "结果", {360, 3720, 6735, 2655}),
    label("Label8", "处理面积", {840, 360, 1095, 255}).in("Frame2").captionOf("Text8"),
    textBox("Text8", "", {1800, 360, 975, 270}).in("Frame2").unitFrom("Label1").asResult(),
    label("Label9", "淤泥平均底标高", {3960, 360, 1335, 255}).in("Frame2").captionOf("Text9"),
    textBox("Text9", "", {5400, 360, 975, 270}).in("Frame2").unitFrom("Label2").asResult().neverAdded(Figure::Level),
    label("Label10", "淤泥平均顶标高", {360, 840, 1455, 255}).in("Frame2").captionOf("Text10"),
    textBox("Text10", "", {1800, 840, 975, 270}).in("Frame2").unitFrom("Label2").asResult().neverAdded(Figure::Level),
    label("Label11", "平均清淤深度", {3960, 840, 1335, 255}).in("Frame2").captionOf("Text11"),
    textBox("Text11", "", {5400, 840, 975, 270}).in("Frame2").unitFrom("Label3").asResult().neverAdded(Figure::Average),
    label("Label12", "回填灰土标高", {480, 1320, 1335, 255}).in("Frame2").captionOf("Text12"),
    textBox("Text12", "", {1800, 1320, 975, 270}).in("Frame2").unitFrom("Label4").asResult().neverAdded(Figure::Level),
    label("Label13", "回填毛片标高", {3960, 1320, 1215, 255}).in("Frame2").captionOf("Text13"),
    textBox("Text13", "", {5400, 1320, 975, 270}).in("Frame2").unitFrom("Label5").asResult().neverAdded(Figure::Level),
    label("Label14", "清淤体积（立方米）", {120, 1800, 1815, 255}).in("Frame2").captionOf("Text14"),
    textBox("Text14", "", {1800, 1800, 975, 270}).in("Frame2").asResult().asHeadline(),
    label("Label15", "毛片体积（立方米）", {3480, 1800, 1815, 255}).in("Frame2").captionOf("Text15"),
    textBox("Text15", "", {5400, 1800, 975, 270}).in("Frame2").asResult(),
    label("Label16", "回填灰土体积（立方米）", {120, 2280, 2175, 255}).in("Frame2").captionOf("Text16"),
    textBox("Text16", "", {2280, 2280, 1215, 270}).in("Frame2").asResult(),

    // The method's limit
    label("Label17", "注：  本工程只适合回填灰土至结构层或灰土层底", {240, 6600, 6855, 375})
        .withFont(kLi, 14.25).colored(kRed),
};

// The text boxes' order here is also the order of the sheet's texts, one slot for each. The steps
// find their slots by name, so moving a box needs no change in them.
constexpr std::string_view kTabOrder[] = {
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
    "Command1", "Command2", "Command3",
    "Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16",
};

// Clear makes way for the next ditch or pond of the same road, so the road's
// layer thicknesses Text6 and Text7 stay as they are.
constexpr ClearStep kClear[] = {
    {"Text1", " "}, {"Text2", " "}, {"Text3", " "}, {"Text4", " "}, {"Text5", " "},
    {"Text8", " "}, {"Text9", " "}, {"Text10", " "}, {"Text11", " "}, {"Text12", " "},
    {"Text13", " "}, {"Text14", " "}, {"Text15", " "}, {"Text16", " "},
};
// clang-format on

constexpr auto &kFields = fieldsOf<kControls, kTabOrder>;

// One Calculate, step by step, on the working texts; says whether to warn.
bool calculateTsldcl(Steps &steps)
{
    const StepsOf<kFields> s(steps);
    // A copy keeps the area exactly as typed, where a write would put it through shownum.
    s.copy("Text1", "Text8");
    // Bottom level is top level less depth: 3.5 − 1.2 shows 2.3. It must be written before Text13,
    // which builds on it.
    s.write("Text9", s.read("Text2") - s.read("Text3"));
    s.copy("Text2", "Text10");
    s.copy("Text3", "Text11");
    // The top of the lime soil lies below both road layers: a design level of 5 with the preset
    // 0.505 and 0.4 gives 4.095. This is the one result rounded to four decimals, and Text16 then
    // uses the rounded figure.
    s.writePattern("Text12", (s.read("Text4") - s.read("Text6")) - s.read("Text7"), Pattern::ThreeToFourDecimals);
    // The rubble level and the lime-soil volume take the levels back from their
    // fields, not as computed, so the volume agrees with the levels on screen.
    s.write("Text13", s.read("Text9") + s.read("Text5"));
    // Reads the inputs, not their copies in Text8 and Text11; the texts are identical, so the
    // number is the same.
    s.write("Text14", s.read("Text1") * s.read("Text3"));
    s.write("Text15", s.read("Text1") * s.read("Text5"));
    // Lime soil fills the height between the two levels: over an area of 200, (4.095 − 2.8) × 200
    // = 259. The result is negative when the rubble level is the higher one.
    s.write("Text16", s.read("Text1") * (s.read("Text12") - s.read("Text13")));

    // Levels and volumes may well be negative here; the sheet never warns.
    return false;
}

} // namespace

const CalculatorSheet &tsldclSheet()
{
    // Built on the first call and shared by later ones. The button names and clearFocus are plain
    // strings that must match kControls, so rename them together.
    static const CalculatorSheet sheet{
        .window = {.name = "tsldcl",
                   .caption = "特殊路段处理",
                   .icon = ":/icons/special.png",
                   .width = 7230,
                   .height = 7380,
                   .controls = kControls,
                   .tabOrder = kTabOrder},
        .fields = kFields.names,
        .calculateButton = "Command1",
        .clearButton = "Command2",
        .exitButton = "Command3",
        .clear = kClear,
        .clearFocus = "Text1",
        .exitOrder = ExitOrder::HideThenShowMain,
        .clockLabel = {},
        .calculate = calculateTsldcl,
    };
    return sheet;
}

} // namespace roadworks
