#pragma once

#include "sheets/design.h"

namespace roadworks {

// The main window's client area, below its menu bar.
const WindowDesign &form1Window();

} // namespace roadworks
