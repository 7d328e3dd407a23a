#include "numeric/message_box.h"

namespace roadworks {

QString applicationTitle() { return QStringLiteral("工程量计算"); }

void showMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void warnnegative() { showMessage(QMessageBox::Information, QStringLiteral("结果出现负数,请检查！")); }

} // namespace roadworks
