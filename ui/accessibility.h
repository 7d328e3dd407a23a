#pragma once

namespace roadworks {

// Tells Qt's accessibility how to present the program's own widgets: a
// captioned frame as a group that a screen reader names as the focus enters
// it, and every top-level window of the program as a window, as Qt presents a
// main window. Call once, after the application object exists.
void installAccessibility();

} // namespace roadworks
