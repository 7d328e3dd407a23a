// The program as app/main.cpp starts it, with every window then opened the
// way a user opens them: each reference sheet from the menu, left beside
// Form1; each calculator sheet from the menu and closed again with its Exit,
// which is the only way back to the menu. Every window then exists, with its
// clock ticking, shown or hidden: the idle CPU and the resident memory of the
// whole program up.
//
// --all-on-screen: every window shown at once instead (WindowKeeper::open), which
// the menu itself cannot reach, since a calculator sheet hides Form1.

#include "app/main_window.h"
#include "app/window_keeper.h"
#include "sheets/catalog.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QApplication>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool allOnScreen = argc > 1 && std::strcmp(argv[1], "--all-on-screen") == 0;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("roadworks"));
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();

    roadworks::WindowKeeper windows;
    windows.main().show();
    for (const roadworks::CatalogEntry &entry : roadworks::everyWindow())
        if (entry.kind == roadworks::WindowKind::Reference)
            windows.choose(roadworks::qstr(entry.name));
    for (const roadworks::CalculatorSheet *sheet : roadworks::calculatorSheets()) {
        const QString name = QString::fromUtf8(sheet->window.name.data(), qsizetype(sheet->window.name.size()));
        if (allOnScreen) {
            windows.open(name);
            continue;
        }
        windows.choose(name);
        QApplication::processEvents();
        qobject_cast<roadworks::SheetWindow *>(windows.find(name))->exit();
        QApplication::processEvents();
    }
    return QApplication::exec();
}
