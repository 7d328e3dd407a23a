#pragma once

#include <QMessageBox>
#include <QString>

namespace roadworks {

// A box modal to the whole application with one OK button, titled with the
// application's title, its text shown as plain text; returns when the user
// has dismissed it.
void showMessage(QMessageBox::Icon icon, const QString &text);

} // namespace roadworks
