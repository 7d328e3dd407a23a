/*
 * Builds the negative-result warning box and blocks in exec() until it is closed.
 */
#include "numeric/warnnegative.h"

#include "numeric/negative_warning.h"

#include <QMessageBox>

namespace roadworks {

QString applicationTitle() { return QStringLiteral("工程量计算"); }

void warnnegative()
{
    // The byte count goes along because a string_view promises no terminator.
    QMessageBox box(QMessageBox::Information, applicationTitle(),
                    QString::fromUtf8(kNegativeResultWarning.data(), qsizetype(kNegativeResultWarning.size())),
                    QMessageBox::Ok);
    // Qt's default, AutoText, would show text that looks like markup as rich text.
    box.setTextFormat(Qt::PlainText); // as every message box of the program
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace roadworks
