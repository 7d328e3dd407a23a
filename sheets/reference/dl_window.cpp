#include "sheets/reference/reference.h"

namespace roadworks {

const WindowDesign &dlWindow()
{
    static const WindowDesign window{.name = "dl"};
    return window;
}

} // namespace roadworks
