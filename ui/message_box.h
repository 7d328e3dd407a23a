#pragma once

#include <QMessageBox>
#include <QString>

namespace roadworks {

// A box modal to the whole application with one OK button, titled with the
// application's title, its text shown as plain text; returns when the user
// has dismissed it.
void showMessage(QMessageBox::Icon icon, const QString &text);

// The same box with the buttons given, the first the default one; returns
// the place of the one pressed, or -1 when the box was closed without one.
int askChoice(QMessageBox::Icon icon, const QString &text, const QStringList &buttons);

} // namespace roadworks
