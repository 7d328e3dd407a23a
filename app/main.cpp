#include "app/main_window.h"
#include "app/window_keeper.h"
#include "ui/startup.h"

#include <QApplication>

#include <cstdio>
#include <new>

#ifndef _WIN32
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

// A Windows desktop is always there to show the windows on; the display
// check below is Linux's.
namespace {

std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool exists(const std::string &path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Without a display Qt would abort with a long report; one line says more.
// A local X display or a Wayland socket is looked for where it must be; a
// remote display and a platform chosen by hand are taken on trust.
bool displayReachable()
{
    if (!variable("QT_QPA_PLATFORM").empty())
        return true;
    const std::string wayland = variable("WAYLAND_DISPLAY");
    if (!wayland.empty() &&
        (wayland.front() == '/' ? exists(wayland) : exists(variable("XDG_RUNTIME_DIR") + "/" + wayland)))
        return true;
    const std::string x = variable("DISPLAY");
    if (x.empty())
        return false;
    const std::size_t colon = x.rfind(':');
    const std::string host = x.substr(0, colon);
    if (colon == std::string::npos || !(host.empty() || host == "unix"))
        return true;
    const std::string number = x.substr(colon + 1, x.find('.', colon) - colon - 1);
    return exists("/tmp/.X11-unix/X" + number);
}

} // namespace
#endif

int main(int argc, char *argv[])
try {
#ifndef _WIN32
    if (!displayReachable()) {
        std::fputs(
            "roadworks: no display to show the windows on; on a machine without one run it under "
            "xvfb-run (xvfb-run ./scripts/start.sh), or compute without windows with roadcalc\n",
            stderr);
        return 1;
    }
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("roadworks"));
    // The name of the installed desktop entry (cmake/install.cmake), so that a
    // dock or task bar shows the entry's name and icon for the running program.
    QGuiApplication::setDesktopFileName(QStringLiteral(ROADWORKS_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();

    roadworks::WindowKeeper windows;
    windows.main().show();
    // A job file named on the command line, as a double-click on one starts
    // the program, opens in the job window beside the menu.
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].endsWith(QStringLiteral(".rwjob"), Qt::CaseInsensitive)) {
            windows.openJob(arguments[i]);
            break;
        }
    return QApplication::exec();
} catch (const std::bad_alloc &) {
    std::fputs("roadworks: out of memory\n", stderr);
    return 2;
}
