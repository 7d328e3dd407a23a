/*
 * Supplies the main window as constant data: its controls, their Tab order, its menu and the names
 * that tie these together. form1Design wraps the arrays in spans and copies no table. Controls are
 * referred to by name, so one that is renamed must be renamed in the Tab order and the design too.
 */
#include "sheets/main/form1.h"

namespace roadworks {
namespace {

// clang-format off
constexpr Control kControls[] = {
    label("Label1", "", {720, 480, 3735, 855}).withFont("宋体", 42).colored(kRed),
    picture("Picture1", ":/pictures/welcome.png", {120, 1800, 1815, 1335}).showing("欢迎光临!"),
    button("Command1", "退出", {2160, 2520, 1215, 615}),
};

constexpr std::string_view kTabOrder[] = {"Command1", "Picture1"};

// An entry's parent is the name of a Submenu entry listed above it; entries that open nothing
// leave window empty.
constexpr MenuEntry kMenu[] = {
    {"gcljs", "工程量计算",                  "",      MenuChoice::Submenu},
    {"dlgcl", "道路工程量（无机非分隔带）",  "gcljs", MenuChoice::Open, "cjsl"},
    {"dljs2", "道路工程量（有机非分隔带）",  "gcljs", MenuChoice::Open, "dl2"},
    {"jtl",   "交通工程量",                  "gcljs", MenuChoice::Open, "jtgcl"},
    {"tscl",  "特殊路段处理（沟塘填埋）",    "gcljs", MenuChoice::Open, "tsldcl"},
    {"zl",    "信息资料",                    "",      MenuChoice::Submenu},
    {"pdzl",  "管线坡度和井间距",            "zl",    MenuChoice::Open, "Form2"},
    {"xinxi", "信息井资料",                  "zl",    MenuChoice::Open, "xx"},
    {"DL1",   "电力",                        "",      MenuChoice::Submenu},
    {"dlj",   "电力井输入资料",              "DL1",   MenuChoice::Open, "dl"},
    {"tc",    "退出",                        "",      MenuChoice::EndProgram},
};
// clang-format on

} // namespace

const MainDesign &form1Design()
{
    // Command1 is both cancelButton and exitButton, so Esc presses the button that ends the
    // program.
    static const MainDesign design{
        .window = {.name = "Form1",
                   .caption = "工程量计算",
                   .icon = ":/icons/main.png",
                   .width = 4680,
                   .height = 3195,
                   .position = ScreenPosition{4410, 4545},
                   .controls = kControls,
                   .tabOrder = kTabOrder,
                   .cancelButton = "Command1"},
        .menu = kMenu,
        .exitButton = "Command1",
        .clockLabel = "Label1",
        .clockTag = "2",
    };
    return design;
}

} // namespace roadworks
