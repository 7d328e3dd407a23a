/*
 * Describes a reference window of pipe sizes with nothing to type or calculate: its controls are
 * labels in two groups, each under a bold red heading. The rows are plain caption text, and
 * dlWindow hands out the array with the window's size and settings as one design.
 */
#include "sheets/reference/reference.h"

namespace roadworks {
namespace {

// Only the two headings take this font; the rows leave the family empty and so get the window's
// standard font.
constexpr std::string_view kSong = "宋体";

// Trailing spaces (Label17, Label20) are part of the captions as drawn.
// clang-format off
constexpr Control kControls[] = {
    // UPVC pipes
    label("Label1", "UPVC管", {120, 240, 975, 375}).withFont(kSong, 12, true).colored(kRed),
    label("Label2", "5X1UPVC                              1230X450", {120, 960, 4095, 255}),
    label("Label3", "5X2UPVC                              1230X650", {120, 1200, 4215, 255}),
    label("Label4", "5X3UPVC                              1230X900", {120, 1440, 4215, 255}),
    label("Label9", "6X2UPVC                              1500X650", {120, 1680, 4335, 255}),
    label("Label10", "6X3UPVC                              1500X900", {120, 1920, 4335, 255}),
    label("Label11", "8X3UPVC                              1960X900", {120, 2160, 4335, 375}),

    // CPVC pipes
    label("Label5", "CPVC管", {120, 2880, 1335, 375}).withFont(kSong, 12, true).colored(kRed),
    label("Label13", "2X1CPVC                              570X160", {120, 3240, 4335, 255}),
    label("Label20", "4X1CPVC                              1030X216 ", {120, 3480, 4215, 255}),
    label("Label12", "4X2CPVC                              1070X466", {120, 3720, 4335, 255}),
    label("Label6", "5X1CPVC                              1168X216", {120, 3960, 4215, 255}),
    label("Label7", "5X2CPVC                              1168X466", {120, 4200, 4215, 255}),
    label("Label8", "5X3CPVC                              1168X716", {120, 4440, 4335, 255}),
    label("Label14", "6X1CPVC                              1530X216", {120, 4680, 4215, 255}),
    label("Label15", "6X2CPVC                              1530X456", {120, 4920, 4215, 255}),
    label("Label16", "6X3CPVC                              1530X716", {120, 5160, 4215, 255}),
    label("Label17", "8X2CPVC                              1990X466                  ", {120, 5400, 4215, 255}),
    label("Label18", "8X3CPVC                              1878X716", {120, 5640, 4095, 255}),
    label("Label19", "9X2CPVC                              2200X466", {120, 5880, 4215, 255}),
};
// clang-format on

} // namespace

const WindowDesign &dlWindow()
{
    // Runs of spaces inside the captions set the second column apart, so labelsWrap is false to
    // keep each row on one line. With no position or cancel button given, the desktop places the
    // window and Esc presses nothing. Rows in a group are 240 twips apart: one more at 6120 would
    // end at 6120 + 255 = 6375, within the height of 6495.
    static const WindowDesign window{
        .name = "dl",
        .caption = "电力井资料",
        .icon = ":/icons/reference.png",
        .width = 4710,
        .height = 6495,
        .controls = kControls,
        .labelsWrap = false,
    };
    return window;
}

} // namespace roadworks
