#include "sheets/reference/reference.h"

namespace roadworks {

const WindowDesign &xxWindow()
{
    static const WindowDesign window{.name = "xx"};
    return window;
}

} // namespace roadworks
