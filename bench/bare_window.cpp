// The least a Qt program can do to put the main window's text on screen: one
// window of Form1's size with one label, in the fonts Form1 paints with (the
// 9 pt standard face; Form1's large clock label is still blank at its first
// paint). The start-up of the program is measured against it.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("AR PL UMing CN")});
    QFont standard(QStringLiteral("宋体"));
    standard.setPointSizeF(9);
    QApplication::setFont(standard);

    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.setWindowTitle(QStringLiteral("工程量计算"));
    window.resize(312, 234);
    QLabel label(QStringLiteral("工程量计算"), &window);
    label.move(48, 32);
    window.show();
    return QApplication::exec();
}
