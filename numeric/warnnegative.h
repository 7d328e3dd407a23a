#pragma once

#include <QString>

namespace roadworks {

// The application's title, which every message box of the program shows:
// "工程量计算".
QString applicationTitle();

// The negative-result warning: a box modal to the whole application with
// "结果出现负数,请检查！", an information icon, one OK button and the
// application's title. Returns when the user has dismissed it; changes nothing.
void warnnegative();

} // namespace roadworks
