// The clock soak: a million ticks through the tick handlers of Form1 and of
// every sheet's clock, with every window open. Memory in use must stay flat
// after a warm-up, and the clock label's colour must still step as it did on
// the first day. ROADWORKS_SOAK_TICKS sets another count.

#include "app/main_window.h"
#include "app/window_keeper.h"
#include "sheets/catalog.h"
#include "ui/clock.h"
#include "ui/properties.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"
#include "ui/text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime; GCC installs no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace roadworks;

constexpr long kDefaultTicks = 1000000;
constexpr long kWarmUpTicks = 20000;
// Ticks between two turns of the event loop, which paint what the ticks changed.
constexpr long kPaintEvery = 500;
// What may come and go between two measurements without a leak: caches that
// are still filling (a glyph not yet drawn, a time string not yet shown). A
// leak of one byte a tick would be four times this.
constexpr long kSlackBytes = 256 * 1024;
constexpr long kRssSlackBytes = 2 * 1024 * 1024;

// The clock label's colour numbers after changcolor, with their colours
// (0x00BBGGRR), in the order the ticks step through them.
struct Colour {
    const char *tag;
    std::uint32_t bgr;
};
constexpr Colour kCycle[] = {{"3", 0x00808000}, {"4", 0x00000080}, {"5", 0x00800080}, {"6", 0x00008080},
                             {"7", 0x00C0C0C0}, {"8", 0x00808080}, {"9", 0x00FF0000}, {"2", 0x00008000}};

// Bytes the program holds from the allocator: ASan's own count under the
// sanitizer, whose quarantine keeps freed blocks and would look like a leak.
long allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
#endif
}

long residentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

QString number(double value, int decimals = 0) { return QString::number(value, 'f', decimals); }

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installInterface();
    const char *count = std::getenv("ROADWORKS_SOAK_TICKS");
    const long ticks = count ? std::atol(count) : kDefaultTicks;

    WindowKeeper windows;
    windows.main().show();
    std::vector<Clock *> clocks{windows.main().clock()};
    for (const CatalogEntry &entry : everyWindow()) {
        if (entry.kind == WindowKind::Main)
            continue;
        QWidget *window = windows.open(qstr(entry.name));
        if (auto *sheet = qobject_cast<SheetWindow *>(window); sheet && sheet->clock())
            clocks.push_back(sheet->clock());
    }
    // The timers keep running as they do for a user; their ticks count too.
    long mainTicks = 0;
    QObject::connect(windows.main().clock(), &Clock::ticked, [&] { ++mainTicks; });
    QLabel &label = *windows.main().clockLabel();

    const auto colourIsRight = [&] {
        const Colour &expected = kCycle[(mainTicks - 1) % 8];
        return tag(label) == QLatin1String(expected.tag) && foreColor(label) == expected.bgr && !label.text().isEmpty();
    };
    long failures = 0;
    const auto run = [&](long rounds) {
        for (long i = 1; i <= rounds; ++i) {
            for (Clock *clock : clocks)
                clock->tick();
            if (i % kPaintEvery == 0) {
                QCoreApplication::processEvents();
                if (!colourIsRight() && failures++ < 5)
                    std::fprintf(stderr, "soak: after %ld ticks the tag is \"%s\" and the colour %06x\n", mainTicks,
                                 qPrintable(tag(label)), foreColor(label));
            }
        }
        QCoreApplication::processEvents();
    };

    QElapsedTimer clock;
    clock.start();
    run(kWarmUpTicks);
    const long allocatedBefore = allocatedBytes();
    const long residentBefore = residentBytes();
    run(ticks - kWarmUpTicks);
    const long allocatedAfter = allocatedBytes();
    const long residentAfter = residentBytes();
    const double seconds = double(clock.elapsed()) / 1000.0;

    std::fprintf(stderr,
                 "soak: %ld ticks of Form1 (%ld by the test, the rest by its timer), %zu clocks, %s s\n"
                 "soak: allocated %s KiB after the warm-up of %ld ticks, %s KiB at the end (%+ld bytes)\n"
                 "soak: resident %s KiB after the warm-up, %s KiB at the end\n"
                 "soak: the clock label shows \"%s\", tag \"%s\", colour %06x\n",
                 mainTicks, ticks, clocks.size(), qPrintable(number(seconds, 1)),
                 qPrintable(number(allocatedBefore / 1024.0)), kWarmUpTicks,
                 qPrintable(number(allocatedAfter / 1024.0)), allocatedAfter - allocatedBefore,
                 qPrintable(number(residentBefore / 1024.0)), qPrintable(number(residentAfter / 1024.0)),
                 qPrintable(label.text()), qPrintable(tag(label)), foreColor(label));

    bool passed = failures == 0;
    if (!colourIsRight()) {
        std::fprintf(stderr, "soak: FAILED: after the last tick the colour is not the one the cycle gives\n");
        passed = false;
    }
    if (allocatedAfter - allocatedBefore > kSlackBytes) {
        std::fprintf(stderr, "soak: FAILED: memory in use grew by %ld bytes\n", allocatedAfter - allocatedBefore);
        passed = false;
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Memory that does not come from malloc (shared images, mappings) shows here.
    if (residentAfter - residentBefore > kRssSlackBytes) {
        std::fprintf(stderr, "soak: FAILED: the resident set grew by %ld bytes\n", residentAfter - residentBefore);
        passed = false;
    }
#endif
    return passed ? 0 : 1;
}
