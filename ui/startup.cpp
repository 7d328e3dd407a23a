#include "ui/startup.h"

#include "ui/fonts.h"
#include "ui/translation.h"

namespace roadworks {

void installInterface()
{
    installFonts();
    installQtTranslation();
}

} // namespace roadworks
