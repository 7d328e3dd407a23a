#pragma once

#include "sheets/design.h"

namespace roadworks {

// The three read-only reference sheets: fixed tables, no commands.
const WindowDesign &form2Window();
const WindowDesign &xxWindow();
const WindowDesign &dlWindow();

} // namespace roadworks
