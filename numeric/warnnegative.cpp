#include "numeric/warnnegative.h"

#include <QMessageBox>

namespace roadworks {

QString applicationTitle() { return QStringLiteral("工程量计算"); }

void warnnegative()
{
    QMessageBox box(QMessageBox::Information, applicationTitle(), QStringLiteral("结果出现负数,请检查！"),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace roadworks
