#include "sheets/reference/reference.h"

namespace roadworks {
namespace {

constexpr std::string_view kKai = "楷体_GB2312";

// Each row is one caption whose cells line up in columns only because the
// row shows in the standard font, where every half-width character has one
// width and a full-width one two: the runs of spaces are the layout, so they
// stay exactly as drawn, trailing ones included, and the rows take no font.
// clang-format off
constexpr Control kControls[] = {
    // Pipe slopes; d400 has no storm-water value, its sewage value stands in the third column
    label("Label10", "管径和坡度", {1920, 240, 1815, 375}).withFont(kKai, 15, true).colored(kBlack),
    label("Label2", "管径", {240, 840, 495, 255}),
    label("Label3", "雨水", {2880, 840, 495, 255}),
    label("Label4", "污水", {5040, 840, 615, 255}),
    label("Label5", "d400                                                 0.0015 ", {120, 1320, 5655, 255}),
    label("Label6", "d500                          0.0012                 0.0012", {120, 1680, 5775, 255}),
    label("Label7", "d600                          0.001                  0.001", {120, 2040, 5655, 255}),
    label("Label8", "d800                          0.001                  0.0008", {120, 2400, 5775, 255}),
    label("Label9", "d1000                         0.001                  0.0008", {120, 2640, 5655, 255}),

    // Largest manhole spacing; "～" and "且" take two places, so the ranges' cells sit one place right
    label("Label1", "检查井最大间距", {1680, 3240, 2415, 375}).withFont(kKai, 15, true).colored(kBlack),
    label("Label12", "管径", {120, 3720, 495, 255}),
    label("Label13", "雨水", {2880, 3720, 495, 255}),
    label("Label14", "污水", {4920, 3720, 495, 255}),
    label("Label11", "200～400                       40                     30", {120, 4320, 5295, 255}),
    label("Label15", "500～700                       60                     50", {120, 4800, 5175, 255}),
    label("Label16", "800～1000                      80                     70", {120, 5160, 5175, 255}),
    label("Label17", "1100～1500                     100                    90", {120, 5520, 5415, 255}),
    label("Label18", ">1500且<2000                  120                    100", {120, 5880, 5175, 255}),
};
// clang-format on

} // namespace

const WindowDesign &form2Window()
{
    static const WindowDesign window{
        .name = "Form2",
        .caption = "井间距和坡度",
        .icon = ":/icons/reference.png",
        .width = 6300,
        .height = 6660,
        .position = ScreenPosition{4410, 4260},
        .controls = kControls,
        .labelsWrap = false,
    };
    return window;
}

} // namespace roadworks
