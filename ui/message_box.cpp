#include "ui/message_box.h"

#include "numeric/warnnegative.h"

namespace roadworks {

void showMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok);
    // A message quotes file names and typed texts: "<b>" in one is shown as
    // typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace roadworks
