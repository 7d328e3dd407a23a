/*
 * Keeps Form1's layout in constant tables and hands out one shared description of it.
 */
#include "app/form1_window.h"

namespace roadworks {
namespace {

// clang-format off
constexpr Control kControls[] = {
    label("Label1", "", {720, 480, 3735, 855}).withFont("宋体", 42).colored(kRed),
    picture("Picture1", ":/pictures/welcome.png", {120, 1800, 1815, 1335}).showing("欢迎光临!"),
    button("Command1", "退出", {2160, 2520, 1215, 615}),
};

// Each entry has to be the name of a row in kControls, as does cancelButton below.
constexpr std::string_view kTabOrder[] = {"Command1", "Picture1"};
// clang-format on

} // namespace

const WindowDesign &form1Window()
{
    // Built on the first call only, so the returned reference stays good for the life of the
    // program.
    static const WindowDesign window{
        .name = "Form1",
        .caption = "工程量计算",
        .icon = ":/icons/main.png",
        .width = 4680,
        .height = 3195,
        .position = ScreenPosition{4410, 4545},
        .controls = kControls,
        .tabOrder = kTabOrder,
        .cancelButton = "Command1",
    };
    return window;
}

} // namespace roadworks
