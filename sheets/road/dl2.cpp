/*
 * Computes the layer areas, stone lengths and toe-protection volume of a road with separate motor
 * and non-motor lanes and a sidewalk. Each lane type has its own area, kerb length and thicknesses
 * and goes through the same sequence: surface area, copies for the layers below it, base, then
 * sub-base. The stone totals come next, because the sidewalk area and the concrete volume read
 * them back. Results pass from step to step through the working texts, so the order of the steps
 * matters. The sheet object joins this calculation to the window, its buttons and its clear steps.
 */
#include "sheets/road/dl2.h"

namespace roadworks {
namespace {

constexpr std::string_view kSong = "宋体";
// These three are control names, not captions, and must match the first argument of the frame()
// rows exactly; the motor-lane frame is named 计算结果 but shows 机动车道. Controls placed in a frame give
// positions relative to it, so Label6 at 1680, 240 stands at 1800, 3000 in the window.
constexpr std::string_view kMotor = "计算结果";
constexpr std::string_view kNonMotor = "Frame1";
constexpr std::string_view kSidewalk = "Frame2";

// clang-format off
constexpr Control kControls[] = {
    // Inputs, clock and commands
    label("Label1", "车道面积（平方米）", {120, 600, 2415, 255}).withFont(kSong, 12, true).captionOf("Text1"),
    textBox("Text1", "", {3120, 600, 1095, 270}),
    label("Label2", "非机动车道面积（平方米）", {0, 1080, 3135, 375}).withFont(kSong, 12, true).captionOf("Text2"),
    textBox("Text2", "", {3120, 1080, 1095, 270}),
    label("Label3", "机动车道侧石（米）", {5040, 600, 2415, 375}).withFont(kSong, 12, true).captionOf("Text3"),
    textBox("Text3", "", {7680, 600, 1095, 270}),
    label("label4", "非机动车道侧石（米）", {4800, 1080, 2775, 375}).withFont(kSong, 12, true).captionOf("Text4"),
    textBox("Text4", "", {7680, 1080, 1095, 270}),
    label("Label19", "机动车道筑边平石（米）", {9360, 600, 3015, 375}).withFont(kSong, 12, true).captionOf("Text25"),
    textBox("Text25", "", {12720, 600, 1095, 270}),
    label("Label20", "非机动车道筑边平石（米）", {9360, 1200, 3255, 375}).withFont(kSong, 12, true).captionOf("Text26"),
    textBox("Text26", "", {12720, 1200, 1095, 270}),
    label("Label31", "人行道面积（平方米）", {120, 1680, 2655, 495}).withFont(kSong, 12, true).captionOf("Text39"),
    textBox("Text39", "", {3120, 1680, 1095, 270}),
    label("Label32", "人行道侧石（米）", {4920, 1680, 2415, 375}).withFont(kSong, 12, true).captionOf("Text40"),
    textBox("Text40", "", {7680, 1680, 1095, 270}),
    label("Label27", "", {9360, 1800, 3975, 615}).withFont(kSong, 36, true).colored(kRed),
    button("Command1", "计算", {120, 6240, 1815, 615}),
    button("Command2", "清除", {3600, 6240, 1935, 615}),
    button("Command3", "退出", {7080, 6240, 1815, 615}),

    // Motor lanes
    frame("计算结果", "机动车道", {120, 2760, 4455, 3015}),
    label("Label6", "厚度（米）", {1680, 240, 975, 255}).in(kMotor),
    label("Label7", "数量（平方米）", {3120, 240, 1335, 255}).in(kMotor),
    label("Label5", "细粒式沥青", {120, 600, 1095, 255}).in(kMotor).captionOf("Text6"),
    textBox("Text5", "0.035", {1680, 600, 855, 270}).in(kMotor).namedBy("Label5", "Label6"),
    textBox("Text6", "", {3120, 600, 1095, 270}).in(kMotor).inColumn("Label7").asResult().asHeadline(),
    label("Label8", "粗或中粒式沥青", {120, 1080, 1575, 255}).in(kMotor).captionOf("Text8"),
    textBox("Text7", "0.065", {1680, 1080, 855, 270}).in(kMotor).namedBy("Label8", "Label6"),
    textBox("Text8", "", {3120, 1080, 1095, 270}).in(kMotor).inColumn("Label7").asResult(),
    label("Label9", "下封层", {120, 1560, 1095, 255}).in(kMotor).captionOf("Text10"),
    textBox("Text9", "0.005", {1680, 1560, 855, 270}).in(kMotor).namedBy("Label9", "Label6"),
    textBox("Text10", "", {3120, 1560, 1095, 270}).in(kMotor).inColumn("Label7").asResult(),
    label("Label10", "二灰碎石", {120, 2040, 1215, 255}).in(kMotor).captionOf("Text12"),
    textBox("Text11", "0.2", {1680, 2040, 855, 270}).in(kMotor).namedBy("Label10", "Label6"),
    textBox("Text12", "", {3120, 2040, 1095, 270}).in(kMotor).inColumn("Label7").asResult(),
    label("Label11", "12%灰土", {120, 2520, 975, 255}).in(kMotor).captionOf("Text14"),
    textBox("Text13", "0.2", {1680, 2520, 855, 270}).in(kMotor).namedBy("Label11", "Label6"),
    textBox("Text14", "", {3120, 2520, 1095, 270}).in(kMotor).inColumn("Label7").asResult(),

    // Non-motor lanes
    frame("Frame1", "非机动车道", {5040, 2760, 4815, 3015}),
    label("Label12", "厚度（米）", {1680, 240, 975, 255}).in(kNonMotor),
    label("Label13", "数量（平方米）", {3120, 240, 1335, 255}).in(kNonMotor),
    label("Label14", "细粒式沥青", {240, 600, 1095, 255}).in(kNonMotor).captionOf("Text16"),
    textBox("Text15", "0.035", {1680, 600, 975, 270}).in(kNonMotor).namedBy("Label14", "Label12"),
    textBox("Text16", "", {3120, 600, 1215, 270}).in(kNonMotor).inColumn("Label13").asResult(),
    label("Label15", "粗或中粒式沥青", {120, 1080, 1575, 255}).in(kNonMotor).captionOf("Text18"),
    textBox("Text17", "0.045", {1680, 1080, 975, 270}).in(kNonMotor).namedBy("Label15", "Label12"),
    textBox("Text18", "", {3120, 1080, 1215, 270}).in(kNonMotor).inColumn("Label13").asResult(),
    label("Label16", "下封层", {120, 1560, 1095, 255}).in(kNonMotor).captionOf("Text20"),
    textBox("Text19", "0.01", {1680, 1560, 975, 270}).in(kNonMotor).namedBy("Label16", "Label12"),
    textBox("Text20", "", {3120, 1560, 1215, 270}).in(kNonMotor).inColumn("Label13").asResult(),
    label("Label17", "二灰碎石", {120, 2040, 1215, 255}).in(kNonMotor).captionOf("Text22"),
    textBox("Text21", "0.15", {1680, 2040, 975, 270}).in(kNonMotor).namedBy("Label17", "Label12"),
    textBox("Text22", "", {3120, 2040, 1215, 270}).in(kNonMotor).inColumn("Label13").asResult(),
    label("Label18", "12%灰土", {120, 2520, 975, 255}).in(kNonMotor).captionOf("Text24"),
    textBox("Text23", "0.15", {1680, 2520, 975, 270}).in(kNonMotor).namedBy("Label18", "Label12"),
    textBox("Text24", "", {3120, 2520, 1215, 270}).in(kNonMotor).inColumn("Label13").asResult(),

    // Sidewalk
    frame("Frame2", "人行道", {10200, 2760, 3735, 4215}),
    label("Label22", "数量（米）", {2640, 240, 975, 255}).in(kSidewalk),
    label("Label26", "道班面积", {120, 600, 855, 255}).in(kSidewalk).captionOf("Text32"),
    textBox("Text32", "", {2640, 600, 855, 270}).in(kSidewalk).unitFrom("Label31").asResult().asItem("道板面积"),
    label("Label28", "砂浆", {240, 1080, 495, 255}).in(kSidewalk).captionOf("Text34"),
    textBox("Text34", "", {2640, 1080, 855, 270}).in(kSidewalk).unitFrom("Label31").asResult(),
    label("Label29", "三渣", {240, 1560, 615, 255}).in(kSidewalk).captionOf("Text36"),
    textBox("Text36", "", {2640, 1560, 855, 270}).in(kSidewalk).unitFrom("Label31").asResult(),
    label("Label30", "灰土", {240, 2040, 615, 255}).in(kSidewalk).captionOf("Text38"),
    textBox("Text38", "", {2640, 2040, 855, 270}).in(kSidewalk).unitFrom("Label31").asResult(),
    label("Label21", "平石", {240, 2520, 735, 255}).in(kSidewalk).captionOf("Text27"),
    textBox("Text27", "", {2640, 2520, 855, 270}).in(kSidewalk).inColumn("Label22").asResult(),
    label("Label23", "侧石", {240, 3000, 1095, 255}).in(kSidewalk).captionOf("Text28"),
    textBox("Text28", "", {2640, 2880, 855, 270}).in(kSidewalk).inColumn("Label22").asResult(),
    label("Label24", "筑边平石", {240, 3360, 1215, 255}).in(kSidewalk).captionOf("Text29"),
    textBox("Text29", "", {2640, 3240, 855, 270}).in(kSidewalk).inColumn("Label22").asResult(),
    label("Label25", "混凝土护脚（立方米）", {240, 3720, 1935, 255}).in(kSidewalk).captionOf("Text30"),
    textBox("Text30", "", {2640, 3600, 855, 270}).in(kSidewalk).asResult().asItem("混凝土护脚"),
};

// Slots follow this order with the three buttons skipped: Text1 to Text30 take slots 0 to 29 and
// Text32 takes 30. The sidewalk inputs Text39 and Text40 come last, in slots 34 and 35, after the
// results computed from them. A name here that matches no text box is dropped without an error,
// and shows up only when the calculation uses it and fails to compile.
constexpr std::string_view kTabOrder[] = {
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10",
    "Text11", "Text12", "Text13", "Text14", "Text15", "Text16", "Text17", "Text18", "Text19", "Text20",
    "Text21", "Text22", "Text23", "Text24", "Text25", "Text26", "Text27", "Text28", "Text29", "Text30",
    "Command1", "Command2", "Command3",
    "Text32", "Text34", "Text36", "Text38", "Text39", "Text40",
};

// The thicknesses are the job's settings, not its entries: Clear keeps them.
constexpr ClearStep kClear[] = {
    {"Text1", ""}, {"Text2", ""}, {"Text3", ""}, {"Text4", ""},
    {"Text6", ""}, {"Text8", ""}, {"Text10", ""}, {"Text12", ""}, {"Text14", ""},
    {"Text16", ""}, {"Text18", ""}, {"Text20", ""}, {"Text22", ""}, {"Text24", ""},
    {"Text25", ""}, {"Text26", ""}, {"Text27", ""}, {"Text28", ""}, {"Text29", ""}, {"Text30", ""},
    {"Text32", ""}, {"Text36", ""}, {"Text34", ""}, {"Text38", ""}, {"Text39", ""}, {"Text40", ""},
};
// clang-format on

constexpr auto &kFields = fieldsOf<kControls, kTabOrder>;

// One Calculate, step by step, on the working texts; says whether to warn.
bool calculateDl2(Steps &steps)
{
    // Lets the steps name fields by their control names, checked against kFields at compile time.
    // The steps act on the working texts in sequence, so a read of a field written earlier gives
    // the new result, not what the field held before Calculate.
    const StepsOf<kFields> s(steps);
    // Motor lanes: the surface layers stop 0.35 m short of the kerb; the base
    // and the sub-base reach past it by strips that grow with the layers above.
    s.write("Text6", s.read("Text1") - s.read("Text3") * 0.35);
    // Both copies take the text just written to Text6, so the three layers show the same figure.
    // With Text1 = 1000 and Text3 = 100 that is 1000 − 35 = 965.
    s.copy("Text6", "Text8");
    s.copy("Text6", "Text10");
    // The sum stops at the base layer; the sub-base thickness Text13 is used two steps further on.
    // The default thicknesses give 0.035 + 0.065 + 0.005 + 0.2 = 0.305.
    const Term motorLayers = ((s.read("Text5") + s.read("Text7")) + s.read("Text9")) + s.read("Text11");
    // The strip is 0.3 m plus half of what the layers exceed 0.175 m by: (0.305 − 0.175) / 2 + 0.3
    // = 0.365. For 1000 square metres and 100 m of kerb the base is 1036.5, and the sub-base then
    // adds (0.2 + 0.1) × 100 to make 1066.5. Neither the area nor the kerb length is rounded to a
    // whole number first.
    s.write("Text12", s.read("Text1") + ((motorLayers - 0.175) / 2 + 0.3) * s.read("Text3"));
    // The sub-base rests on the base area as shown, not on the exact sum.
    s.write("Text14", s.read("Text12") + (s.read("Text13") + 0.1) * s.read("Text3"));

    // Non-motor lanes, the same rule along their own kerb.
    s.write("Text16", s.read("Text2") - s.read("Text4") * 0.35);
    // Text16 has to be written before these copies. An area of 400 with 80 m of kerb gives 400 −
    // 28 = 372 in all three fields.
    s.copy("Text16", "Text18");
    s.copy("Text16", "Text20");
    // The non-motor defaults are thinner in total: 0.035 + 0.045 + 0.01 + 0.15 = 0.24.
    const Term nonMotorLayers = ((s.read("Text15") + s.read("Text17")) + s.read("Text19")) + s.read("Text21");
    // With 0.24 the strip is 0.0325 + 0.3 = 0.3325 m, so 400 square metres and 80 m of kerb give
    // 426.6.
    s.write("Text22", s.read("Text2") + ((nonMotorLayers - 0.175) / 2 + 0.3) * s.read("Text4"));
    // Starts from Text22 as just written, so it must stay below that step. Continuing the example,
    // 426.6 + (0.15 + 0.1) × 80 = 446.6.
    s.write("Text24", s.read("Text22") + (s.read("Text23") + 0.1) * s.read("Text4"));

    // Stones and sidewalk; the lengths are taken back from their fields as shown.
    s.write("Text27", s.read("Text3") + s.read("Text4"));
    // Text28 repeats the combined kerb length of both lane types; the sidewalk's own length Text40
    // is not part of it.
    s.copy("Text27", "Text28");
    // This total is needed by both the sidewalk area and the concrete volume below, so it has to
    // be written before them. Moved later, they would read whatever Text29 held before.
    s.write("Text29", s.read("Text25") + s.read("Text26"));
    // Strips of 0.125 m along Text40 and 0.12 m along the combined Text29 come off the sidewalk
    // area. For 300 square metres, 60 m and 45 m that leaves 300 − 7.5 − 5.4 = 287.1, which the
    // next two steps copy for the layers underneath.
    s.write("Text32", (s.read("Text39") - s.read("Text40") * 0.125) - s.read("Text29") * 0.12);
    s.copy("Text32", "Text34");
    s.copy("Text32", "Text36");
    // The lime soil covers the sidewalk area exactly as it was typed.
    s.copy("Text39", "Text38");
    // Uses the two totals, not the four lengths typed: 45 m and 180 m give 0.945 + 6.6375 = 7.5825
    // cubic metres.
    s.write("Text30", s.read("Text29") * 0.021 + s.read("Text27") * 0.036875);

    // Lists every result, copies included. Text38 is a copy of the typed sidewalk area, so a
    // negative entry in Text39 is caught here as well. A new result field has to be added to this
    // list to be tested.
    return s.anyNegative({"Text6", "Text8", "Text10", "Text12", "Text14", "Text16", "Text18", "Text20", "Text22",
                          "Text24", "Text27", "Text28", "Text29", "Text30", "Text32", "Text34", "Text36", "Text38"});
}

} // namespace

// Returns one shared object, built on the first call and kept until the program ends. Its spans
// refer to the constant tables above, so it holds no copy of the controls.
const CalculatorSheet &dl2Sheet()
{
    // The button and label names must match rows of kControls; these are plain strings, which the
    // compile-time check of field names does not cover. Clear names Text1, the first input, for
    // the focus.
    static const CalculatorSheet sheet{
        .window = {.name = "dl2",
                   .caption = "道路工程量计算（有机非分隔带）",
                   .icon = ":/icons/road.png",
                   .width = 14055,
                   .height = 7050,
                   .controls = kControls,
                   .tabOrder = kTabOrder,
                   .frameCaptionFont = {kSong, 10.5, true},
                   .frameCaptionColor = kRed},
        .fields = kFields.names,
        .calculateButton = "Command1",
        .clearButton = "Command2",
        .exitButton = "Command3",
        .clear = kClear,
        .clearFocus = "Text1",
        .exitOrder = ExitOrder::HideThenShowMain,
        .clockLabel = "Label27",
        .calculate = calculateDl2,
    };
    return sheet;
}

} // namespace roadworks
