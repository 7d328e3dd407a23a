#pragma once

#include "sheets/design.h"

#include <QWidget>

namespace roadworks {

// A read-only reference sheet: fixed labels and frames, no commands. Its
// close box only hides it; the menu brings it back as it was.
class ReferenceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ReferenceWindow(const WindowDesign &design);
};

} // namespace roadworks
