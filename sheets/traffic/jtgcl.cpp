#include "sheets/traffic/jtgcl.h"

namespace roadworks {

bool calculateJtgcl(Steps &) { return false; }

} // namespace roadworks
