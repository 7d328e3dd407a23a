#include "ui/reference_window.h"

#include "ui/window_builder.h"

namespace roadworks {

ReferenceWindow::ReferenceWindow(const WindowDesign &design)
{
    buildControls(*this, design);
    placeWindow(*this, design);
    // The sheet only shows: it never takes the focus from the window beside it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace roadworks
