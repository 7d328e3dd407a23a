#include "sheets/reference/reference.h"

namespace roadworks {

const WindowDesign &form2Window()
{
    static const WindowDesign window{.name = "Form2"};
    return window;
}

} // namespace roadworks
