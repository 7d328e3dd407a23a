#include "sheets/reference/reference.h"

namespace roadworks {
namespace {

// Rows sit in their frames, positions relative to the frame. Frame1 is drawn
// 60 twips wider than the client area, so its right edge is cut off at the
// design size; it is kept so, since nothing inside reaches that far.
// clang-format off
constexpr Control kControls[] = {
    // Steel pipes
    frame("Frame1", "钢管资料（F管）", {120, 120, 5415, 1575}),
    label("Label12", "3X2F                                        342X228", {120, 240, 4695, 255}).in("Frame1"),
    label("Label1", "6X1F                                        684X114", {120, 480, 4815, 255}).in("Frame1"),
    label("Label2", "6X2F                                        684X228", {120, 720, 4695, 255}).in("Frame1"),
    label("Label3", "6X3F                                        684X342", {120, 960, 4815, 255}).in("Frame1"),
    label("Label4", "5X3F                                        570X342", {120, 1200, 4695, 255}).in("Frame1"),

    // PVC pipes
    frame("Frame2", "PVC管资料", {120, 1800, 5175, 1335}),
    label("Label5", "3X2PVC                                      440X315", {120, 240, 4935, 255}).in("Frame2"),
    label("Label6", "4X3PVC                                      645X450", {120, 480, 4695, 255}).in("Frame2"),
    label("Label7", "5X3PVC                                      610X440", {120, 720, 4815, 255}).in("Frame2"),
    label("Label8", "6X3PVC                                      684X342", {120, 960, 4815, 255}).in("Frame2"),

    // Hand hole and manhole type marks
    frame("Frame3", "井的标号", {120, 3360, 5175, 2175}),
    label("Label9", "手孔井                        DH1.2B1.5  /   DH1.2B1.4", {120, 360, 4935, 255}).in("Frame3"),
    label("Label10", "直通人孔井                    DH2.3B2.2  /   DH2.3B1.4", {120, 840, 4935, 255}).in("Frame3"),
    label("Label11", "四通人孔井                    DH2.3B3.2 /  DH2.3B1.9", {120, 1320, 4935, 255}).in("Frame3"),
};
// clang-format on

} // namespace

const WindowDesign &xxWindow()
{
    static const WindowDesign window{
        .name = "xx",
        .caption = "信息井资料",
        .icon = ":/icons/reference.png",
        .width = 5475,
        .height = 5625,
        .position = ScreenPosition{3945, 2580},
        .controls = kControls,
        .labelsWrap = false,
        .frameCaptionFont = {"宋体", 10.5, true},
        .frameCaptionColor = kRed,
    };
    return window;
}

} // namespace roadworks
