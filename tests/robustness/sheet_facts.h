#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace roadworks::robustness {

// What a user can know of each calculator sheet without reading its code:
// the fields its Calculate fills, and the warnings with which it refuses, as
// the calculate fuzz target expects them (fuzz/sheet_expectations.h). Kept
// apart from the sheets' own tables, so that a Calculate that writes an
// input or a thickness shows up.
QStringList resultFields(const QString &sheet);
QStringList refusalMessages(const QString &sheet);

// A calculation's UTF-8 text as a field shows it, every character kept
// (QString::fromStdString would drop a leading U+FEFF).
QString fieldText(const std::string &utf8);

// The names of every window, Form1 first, from the one catalog of windows.
const QStringList &windowNames();

inline const QString kNegativeWarning = QStringLiteral("结果出现负数,请检查！");
inline const QString kTitle = QStringLiteral("工程量计算");

} // namespace roadworks::robustness
