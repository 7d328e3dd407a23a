/*
 * Runs three process-wide installers in a fixed sequence, reporting no result to the caller.
 */
#include "ui/startup.h"

#include "ui/accessibility.h"
#include "ui/fonts.h"
#include "ui/translation.h"

namespace roadworks {

void installInterface()
{
    installFonts();
    installAccessibility();
    installQtTranslation();
}

} // namespace roadworks
