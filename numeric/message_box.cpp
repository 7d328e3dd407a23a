/*
 * Shows modal message boxes; warnnegative hands its text to showMessage, which sets title, button
 * and modality.
 */
#include "numeric/message_box.h"

#include "numeric/negative_warning.h"

namespace roadworks {

QString applicationTitle() { return QStringLiteral("工程量计算"); }

void showMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok);
    // Set before exec(), since a change of modality has no effect on a visible box.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void warnnegative()
{
    showMessage(QMessageBox::Information,
                QString::fromUtf8(kNegativeResultWarning.data(), qsizetype(kNegativeResultWarning.size())));
}

} // namespace roadworks
