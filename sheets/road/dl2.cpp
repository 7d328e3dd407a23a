#include "sheets/road/dl2.h"

namespace roadworks {

bool calculateDl2(Steps &) { return false; }

} // namespace roadworks
