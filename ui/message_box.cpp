#include "ui/message_box.h"

#include "numeric/warnnegative.h"

namespace roadworks {

void showMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace roadworks
