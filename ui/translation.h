#pragma once

namespace roadworks {

// Puts Qt's own texts (a message box's OK, a text box's context menu) into
// Simplified Chinese, whatever the user's locale, since every other text of
// the program is Chinese. Call once, after the application object exists.
// Returns false when Qt's translation is not installed; Qt's English stays.
bool installQtTranslation();

} // namespace roadworks
