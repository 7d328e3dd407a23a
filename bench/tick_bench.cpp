// What the idle program spends its CPU on: one tick of a clock, on Form1
// (shown; the tick also steps the colour), on a calculator sheet that is
// shown, and on one that is hidden, each until the repaint has been flushed.
// Beside them, the least a tick can cost: a plain label taking a new time
// text and repainting. Run on a real X server (scripts/bench.sh starts one).

#include "app/main_window.h"
#include "app/window_keeper.h"
#include "ui/clock.h"
#include "ui/fonts.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace roadworks;

// Within one second every tick would show the same text, which a label takes
// without repainting; so the caption is blanked before each, untimed.
void tick(benchmark::State &state, Clock *clock, QLabel *label)
{
    clock->timer()->stop(); // the benchmark ticks it itself
    for (auto _ : state) {
        state.PauseTiming();
        label->setText(QString());
        state.ResumeTiming();
        clock->tick();
        QApplication::processEvents();
    }
}

void plainLabel(benchmark::State &state, QLabel *label)
{
    int second = 0;
    for (auto _ : state) {
        label->setText(QTime(10, 0).addSecs(++second).toString(QStringLiteral("HH:mm:ss")));
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installInterface();
    benchmark::Initialize(&argc, argv);

    WindowKeeper windows;
    windows.main().show();
    auto *shown = qobject_cast<SheetWindow *>(windows.open(QStringLiteral("cjsl")));
    auto *hidden = qobject_cast<SheetWindow *>(windows.open(QStringLiteral("dl2")));
    if (!QTest::qWaitForWindowExposed(&windows.main()) || !QTest::qWaitForWindowExposed(shown) ||
        !QTest::qWaitForWindowExposed(hidden))
        qFatal("the windows did not come up");
    hidden->hide();

    QWidget bare;
    bare.resize(312, 234);
    auto *label = new QLabel(&bare);
    label->setGeometry(48, 32, 249, 57);
    label->setFont(fontFor({"宋体", 42}));
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        qFatal("the bare window did not come up");

    const auto clockLabel = [](SheetWindow *sheet) {
        return sheet->findChild<QLabel *>(
            QString::fromUtf8(sheet->sheet().clockLabel.data(), qsizetype(sheet->sheet().clockLabel.size())));
    };
    benchmark::RegisterBenchmark("tick Form1, shown", tick, windows.main().clock(), windows.main().clockLabel());
    benchmark::RegisterBenchmark("tick cjsl, shown", tick, shown->clock(), clockLabel(shown));
    benchmark::RegisterBenchmark("tick dl2, hidden", tick, hidden->clock(), clockLabel(hidden));
    benchmark::RegisterBenchmark("plain label, new text", plainLabel, label);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
