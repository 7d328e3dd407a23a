// Loaded into a Qt program with LD_PRELOAD, so that the program itself, the
// one users start, is measured without a line of its own changed; the bare
// window of the comparison gets the very same probe.
//
// ROADWORKS_PROBE=first-paint: once the first top-level window has painted and
// flushed, prints
//     painted NANOSECONDS        (CLOCK_MONOTONIC, comparable with the caller's)
//     windows CLASS:NAME ...     (every window that has a native window by then)
//     widgets N                  (how many widgets exist)
//     fonts FILE ...             (font files opened or mapped by then)
//     images WxH ...             (every picture decoded by then)
// and ends the process at once.
//
// ROADWORKS_PROBE=ready: prints "ready" once the windows have painted and half
// a second has passed without a paint, then lets the program run on.
//
// ROADWORKS_PROBE=open:ACTION: once ready, triggers the menu action of that
// object name, as a click on the menu entry does, and when the first window
// that did not exist before has painted and flushed, prints
//     opened NANOSECONDS         (from just before the trigger)
//     window NAME                (that window's object name)
//     widgets N                  (that window and every widget in it)
// and ends the process at once.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sizes of the pictures decoded so far, from libpng's own entry point: Qt
// decodes every PNG through it, whether from a file or from the resources.
std::vector<std::string> &decodedImages()
{
    static std::vector<std::string> images;
    return images;
}

// Font files: FreeType maps the ones it opens, so /proc/self/maps names them;
// a font read into memory instead shows as an open descriptor.
std::set<std::string> fontFiles()
{
    const auto isFont = [](const std::string &path) {
        for (const char *suffix : {".ttf", ".ttc", ".otf", ".pfb", ".pcf", ".pcf.gz", ".woff", ".woff2"})
            if (path.size() > std::strlen(suffix) && path.ends_with(suffix))
                return true;
        return false;
    };
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && isFont(line.substr(slash)))
            files.insert(line.substr(line.rfind('/') + 1));
    }
    for (int fd = 0; fd < 1024; ++fd) {
        char buffer[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
        const std::string target = n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
        if (isFont(target))
            files.insert(target.substr(target.rfind('/') + 1));
    }
    return files;
}

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

void reportFirstPaint()
{
    const long long painted = monotonicNanoseconds();
    std::string out = "painted ";
    out += std::to_string(painted);
    out += "\nwindows";
    const auto word = [&](const std::string &text) {
        out += ' ';
        out += text;
    };
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created))
            word(std::string(w->metaObject()->className()) + ':' + w->objectName().toStdString());
    out += "\nwidgets";
    word(std::to_string(QApplication::allWidgets().size()));
    out += "\nfonts";
    for (const std::string &file : fontFiles())
        word(file);
    out += "\nimages";
    for (const std::string &size : decodedImages())
        word(size);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    // Both sides end the same way, without tearing down what they built.
    std::_Exit(0);
}

void reportOpened(long long triggered, const QWidget &window)
{
    const long long painted = monotonicNanoseconds();
    std::string out = "opened " + std::to_string(painted - triggered);
    out += "\nwindow " + window.objectName().toStdString();
    out += "\nwidgets " + std::to_string(window.findChildren<QWidget *>().size() + 1) + '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

class Probe : public QObject
{
public:
    enum class Mode { FirstPaint, Ready, Open };

    Probe(Mode mode, QString action) : QObject(QCoreApplication::instance()), m_mode(mode), m_action(action)
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(500);
        connect(&m_quiet, &QTimer::timeout, this, [this] {
            if (m_mode == Mode::Open) {
                trigger();
                return;
            }
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            m_done = true;
        });
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done || !object->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(object);
        if (m_mode == Mode::FirstPaint && widget->isWindow()) {
            m_done = true;
            // Queued: the paint of every child and the flush to the screen
            // happen in the same pass, before the event loop comes back.
            QMetaObject::invokeMethod(this, &reportFirstPaint, Qt::QueuedConnection);
        } else if (m_triggered && widget->isWindow() && !m_before.contains(widget)) {
            m_done = true;
            QMetaObject::invokeMethod(
                this, [this, widget] { reportOpened(m_triggered, *widget); }, Qt::QueuedConnection);
        } else if (m_mode != Mode::FirstPaint && !m_triggered) {
            m_quiet.start();
        }
        return false;
    }

private:
    void trigger()
    {
        QAction *action = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            m_before.insert(window);
            if (!action)
                action = window->findChild<QAction *>(m_action);
        }
        if (!action) {
            std::fprintf(stderr, "probe: no menu action %s\n", m_action.toUtf8().constData());
            std::_Exit(2);
        }
        m_triggered = monotonicNanoseconds();
        action->trigger();
    }

    Mode m_mode;
    QString m_action;
    QTimer m_quiet;
    std::set<const QWidget *> m_before;
    long long m_triggered = 0;
    bool m_done = false;
};

void installProbe()
{
    const char *mode = std::getenv("ROADWORKS_PROBE");
    if (!mode || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const std::string_view open = "open:";
    if (std::strncmp(mode, open.data(), open.size()) == 0)
        QCoreApplication::instance()->installEventFilter(
            new Probe(Probe::Mode::Open, QString::fromUtf8(mode + open.size())));
    else
        QCoreApplication::instance()->installEventFilter(
            new Probe(std::strcmp(mode, "ready") == 0 ? Probe::Mode::Ready : Probe::Mode::FirstPaint, {}));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)

extern "C" void png_read_info(void *png, void *info)
{
    using ReadInfo = void (*)(void *, void *);
    using Dimension = unsigned (*)(void *, void *);
    static const auto real = reinterpret_cast<ReadInfo>(dlsym(RTLD_NEXT, "png_read_info"));
    static const auto width = reinterpret_cast<Dimension>(dlsym(RTLD_NEXT, "png_get_image_width"));
    static const auto height = reinterpret_cast<Dimension>(dlsym(RTLD_NEXT, "png_get_image_height"));
    real(png, info);
    decodedImages().push_back(std::to_string(width(png, info)) + "x" + std::to_string(height(png, info)));
}
