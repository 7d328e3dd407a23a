#pragma once

namespace roadworks {

// What every window of the program needs before the first is built: the
// fonts of the designs, how a screen reader is told of its widgets, and Qt's
// own texts in Chinese. Call once, after the application object exists; the
// program and every window test do.
void installInterface();

} // namespace roadworks
