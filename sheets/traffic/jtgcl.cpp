/*
 * Describes the traffic-marking sheet and computes its areas and paint quantities. The control
 * table and the Tab order together yield the field names, through which the calculation reaches
 * the texts at compile-time slots. One Calculate first fills the four partial results and then
 * sums them into the headline figure, so its steps depend on their order. The accessor at the end
 * ties tables, clear list and calculation into a single shared sheet.
 */
#include "sheets/traffic/jtgcl.h"

namespace roadworks {
namespace {

// Label7, which the sheet names as its clock, is drawn in this face; the enlarged captions Label11
// and Label6 take kSong.
constexpr std::string_view kKai = "楷体_GB2312";
constexpr std::string_view kSong = "宋体";

// clang-format off
constexpr Control kControls[] = {
    // Column headings
    label("Label9", "线长", {2040, 360, 495, 255}),
    label("Label10", "宽度", {4200, 360, 615, 255}),
    label("Label11", "面积", {7560, 240, 855, 375}).withFont(kSong, 15.75).colored(kGreen),

    // Lines and crossings
    label("Label1", "虚线长度", {240, 720, 975, 255}).captionOf("Text3").headingRow("虚线"),
    textBox("Text3", "", {1680, 720, 1095, 270}).inUnit("米"),
    textBox("Text5", "0.15", {4080, 720, 975, 270}).namedBy("Label1", "Label10").inUnit("米"),
    textBox("Text7", "", {7200, 720, 1695, 270}).namedBy("Label1", "Label11").unitFrom("Label18").asResult(),
    label("Label2", "实线长度", {240, 1560, 855, 255}).captionOf("Text4").headingRow("实线"),
    textBox("Text4", "", {1680, 1440, 1095, 270}).inUnit("米"),
    textBox("Text6", "0.15", {4080, 1440, 975, 270}).namedBy("Label2", "Label10").inUnit("米"),
    textBox("Text8", "", {7200, 1440, 1695, 270}).namedBy("Label2", "Label11").unitFrom("Label18").asResult(),
    label("Label3", "人行横道线面积", {240, 2400, 1335, 255}).captionOf("Text12"),
    textBox("Text12", "", {2520, 2280, 1215, 270}).unitFrom("Label18"),
    label("Label4", "热融漆数量", {5040, 2400, 1455, 255}).captionOf("Text9"),
    textBox("Text9", "", {7200, 2280, 1695, 270}).unitFrom("Label18").asResult(),
    label("Label16", "标线面积共计：", {5880, 3960, 1335, 375}).captionOf("Text10"),
    textBox("Text10", "", {7200, 3960, 1695, 270}).unitFrom("Label18").asResult(),

    // Clock, paint total and commands
    label("Label7", "", {480, 5280, 2535, 615}).withFont(kKai, 21.75, true).colored(kCyan),
    label("Label6", "热融漆总量", {4560, 5280, 1695, 375}).withFont(kSong, 15.75).colored(kRed).bordered()
        .captionOf("Text11"),
    label("Label18", "（平方米）", {6360, 5400, 975, 255}).unitFor("Text11"),
    textBox("Text11", "", {7200, 5400, 1695, 270}).colored(kRed).asResult().asHeadline(),
    button("Command1", "计算", {360, 6000, 1215, 495}),
    button("Command2", "清除", {3720, 6000, 1215, 495}),
    button("Command3", "退出", {6720, 6000, 1215, 495}),

    // Ground symbols, placed within the frame
    frame("Frame1", "地面标线", {0, 3120, 5775, 1935}),
    picture("Picture1", ":/pictures/straight_arrow.png", {240, 360, 375, 255}).in("Frame1").showing("直行箭头"),
    textBox("Text1", "0", {1080, 360, 615, 270}).in("Frame1").namedBy("Picture1"),
    label("Label5", "个", {2040, 360, 375, 255}).in("Frame1").unitFor("Text1"),
    picture("Picture2", ":/pictures/turn_arrow.png", {240, 720, 255, 495}).in("Frame1").showing("转弯箭头"),
    textBox("Text2", "0", {1080, 840, 615, 270}).in("Frame1").namedBy("Picture2"),
    label("Label8", "个", {2040, 840, 255, 255}).in("Frame1").unitFor("Text2"),
    picture("Picture3", ":/pictures/straight_turn_arrow.png", {240, 1320, 255, 495}).in("Frame1").showing("直行和转弯箭头"),
    textBox("Text13", "0", {1080, 1440, 615, 270}).in("Frame1").namedBy("Picture3"),
    label("Label12", "个", {2040, 1440, 255, 255}).in("Frame1").unitFor("Text13"),
    picture("Picture4", ":/pictures/diamond.png", {3360, 360, 495, 255}).in("Frame1").showing("菱形标记"),
    textBox("Text14", "0", {4320, 360, 615, 270}).in("Frame1").namedBy("Picture4"),
    label("Label13", "个", {5280, 360, 375, 255}).in("Frame1").unitFor("Text14"),
    label("Label14", "其他标线面积", {3000, 1200, 1215, 255}).in("Frame1").captionOf("Text15"),
    textBox("Text15", "", {4200, 1200, 855, 270}).in("Frame1"),
    label("Label15", "平方米", {5160, 1200, 615, 255}).in("Frame1").unitFor("Text15"),
    label("Label17", "本箭头适合行车速度小于等于40km/h", {2400, 1560, 3255, 255}).in("Frame1").colored(kRed),
};

// Not the order on screen: Text12 and the boxes inside Frame1 come after the buttons. The fields
// are derived from this list as well as from the controls, so a new text box belongs in both.
constexpr std::string_view kTabOrder[] = {
    "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11",
    "Command1", "Command2", "Command3",
    "Text12", "Text1", "Text2", "Text13", "Text14", "Text15",
};

// The line widths are left alone; the counts go blank rather than back to "0".
constexpr ClearStep kClear[] = {
    {"Text1", " "}, {"Text2", " "}, {"Text3", ""}, {"Text4", " "},
    {"Text7", " "}, {"Text8", " "}, {"Text9", ""}, {"Text10", " "}, {"Text11", " "},
    {"Text12", " "}, {"Text13", " "}, {"Text14", ""}, {"Text15", " "},
};
// clang-format on

constexpr auto &kFields = fieldsOf<kControls, kTabOrder>;

// One Calculate, step by step, on the working texts; says whether to warn.
bool calculateJtgcl(Steps &steps)
{
    // The writes go to the same working texts the reads come from, so Text7 to Text10 have to be
    // written before Text11 adds them; otherwise the total would take in what those boxes held
    // before. With Text3 = 100 and Text5 = 0.15, Text7 becomes 0.15 × 100 × 0.4 = 6.
    const StepsOf<kFields> s(steps);
    // A dashed line is painted over 0.4 of its length.
    s.write("Text7", (s.read("Text5") * s.read("Text3")) * 0.4);
    // A solid line counts over its full length: 0.15 × 200 = 30. Width stands before length, and a
    // recorded formula shows the operands in that order.
    s.write("Text8", s.read("Text6") * s.read("Text4"));
    // Text12 is already an area, so no width enters here: 50 gives 20. With Text7 = 6, Text8 = 30
    // and Text10 = 12, the total in Text11 comes to 68.
    s.write("Text9", s.read("Text12") * 0.4);
    // Square metres per straight, turn and straight-and-turn arrow and per diamond.
    s.write("Text10", ((((s.read("Text1") * 0.54) + (s.read("Text2") * 0.75)) + (s.read("Text13") * 0.986)) +
                       (s.read("Text14") * 1.25)) +
                          s.read("Text15"));
    // Read back from the fields, so the total adds up the figures the user sees.
    s.write("Text11", ((s.read("Text7") + s.read("Text8")) + s.read("Text9")) + s.read("Text10"));

    // The sheet tests no result for a negative value.
    return false;
}

} // namespace

// The sheet is built on the first call and the same object is returned from then on, so a caller
// may keep the reference until the program ends. The tables it is built from have static storage
// too, and do not go away before it.
const CalculatorSheet &jtgclSheet()
{
    // Designated initialisers must follow the order in which the members are declared, so a new
    // entry cannot go just anywhere in this list. The buttons, the focus box and the clock are
    // given by control name and have to match the names in kControls.
    static const CalculatorSheet sheet{
        .window = {.name = "jtgcl",
                   .caption = "交通工程量",
                   .icon = ":/icons/traffic.png",
                   .width = 9150,
                   .height = 6585,
                   .controls = kControls,
                   .tabOrder = kTabOrder},
        .fields = kFields.names,
        .calculateButton = "Command1",
        .clearButton = "Command2",
        .exitButton = "Command3",
        .clear = kClear,
        .clearFocus = "Text3",
        .exitOrder = ExitOrder::HideThenShowMain,
        .clockLabel = "Label7",
        .calculate = calculateJtgcl,
    };
    return sheet;
}

} // namespace roadworks
