#include "ui/message_box.h"

#include "numeric/warnnegative.h"

#include <QPushButton>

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

int askChoice(QMessageBox::Icon icon, const QString &text, const QStringList &buttons)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QList<QAbstractButton *> made;
    for (const QString &caption : buttons)
        made << box.addButton(caption, made.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (!made.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    box.exec();
    return int(made.indexOf(box.clickedButton()));
}

} // namespace roadworks
