#pragma once

#include <QMessageBox>
#include <QString>

namespace roadworks {

// The title of every message box of the program.
QString applicationTitle();

// A modal box for the whole application with one OK button; returns when the
// user has dismissed it.
void showMessage(QMessageBox::Icon icon, const QString &text);

// The negative-result warning: "结果出现负数,请检查！" with an information icon.
void warnnegative();

} // namespace roadworks
