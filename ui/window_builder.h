#pragma once

#include "sheets/design.h"

class QWidget;

namespace roadworks {

// Turns a window's table into widgets, children of `client` (a frame's
// controls children of the frame), each named as its row. Sets fonts, colours,
// the caption labels as buddies, the Tab order, the first focus and the button
// that Esc presses. Nothing else places a widget.
void buildControls(QWidget &client, const WindowDesign &design);

// The top-level window's name, caption, icon, client size and, where the
// design has one, its fixed place on the screen. `menuHeight` is the height of
// a menu bar above the client area.
void placeWindow(QWidget &window, const WindowDesign &design, int menuHeight = 0);

} // namespace roadworks
