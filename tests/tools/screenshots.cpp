// Opens every window of the program as a user would and saves a picture of
// the whole screen for each: `screenshots DIR [WINDOW...]`, under a real X
// server (xvfb-run) so that fonts and frames render as on a desktop.
#include "app/main_window.h"
#include "app/windows.h"
#include "ui/startup.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();
    const QStringList args = QApplication::arguments();
    const QDir dir(args.value(1, QStringLiteral(".")));
    QStringList names = args.mid(2);
    if (names.isEmpty())
        names = {QStringLiteral("Form1"),  QStringLiteral("cjsl"),  QStringLiteral("dl2"), QStringLiteral("jtgcl"),
                 QStringLiteral("tsldcl"), QStringLiteral("Form2"), QStringLiteral("xx"),  QStringLiteral("dl")};

    roadworks::Windows windows;
    windows.main().show();
    QTest::qWait(1300); // one clock tick
    for (const QString &name : names) {
        QWidget *window = name == QLatin1String("Form1") ? &windows.main() : windows.open(name);
        if (!window)
            continue;
        QTest::qWait(1200);
        const QRect area = window->frameGeometry().adjusted(-8, -8, 8, 8);
        QPixmap shot = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        shot.save(dir.filePath(name + QStringLiteral(".png")));
        if (name != QLatin1String("Form1"))
            window->hide();
    }
    return 0;
}
