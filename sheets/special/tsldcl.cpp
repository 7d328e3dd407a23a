#include "sheets/special/tsldcl.h"

namespace roadworks {

bool calculateTsldcl(Steps &) { return false; }

} // namespace roadworks
