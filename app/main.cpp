#include "app/main_window.h"
#include "app/windows.h"
#include "ui/fonts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a long report; one line says more.
bool displayReachable()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayReachable()) {
        std::fputs("roadworks: no display found (DISPLAY is not set); on a machine without one, run it as: "
                   "xvfb-run roadworks, or use roadcalc\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("roadworks"));
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installFonts();

    roadworks::Windows windows;
    windows.main().show();
    return QApplication::exec();
}
