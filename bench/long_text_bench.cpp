// A long text pasted into one text box of a calculator sheet: how long
// Calculate, 计算书, 复制全部 and 导出PDF… then take, each until its repaint
// is done, and how much CPU the window burns while it sits idle with the
// focus in that box. Beside them the same commands with the box's usual
// text, and the idle window with the focus in a box of a few characters.
//
//   long_text_bench [--chars N] [--turns N] [--idle SECONDS] [--sheet NAME]
//                   [--piece TEXT]
//
// Run on a real X server (scripts/bench.sh starts one); on the offscreen
// platform it runs too, without a flush to a server. Prints one line per
// figure: the median of the turns, and every turn.

#include "app/main_window.h"
#include "app/window_keeper.h"
#include "ui/calculation_sheet_window.h"
#include "ui/sheet_window.h"
#include "ui/startup.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using namespace roadworks;

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// CPU time of the whole process, all threads.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs `command`, then the event loop until nothing is left to paint.
double secondsOf(const std::function<void()> &command)
{
    QElapsedTimer timer;
    timer.start();
    command();
    QApplication::processEvents();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *figure, const std::vector<double> &turns, const char *unit, double scale)
{
    if (turns.empty())
        return;
    std::printf("%-40s %10.3f %s  (", figure, median(turns) * scale, unit);
    for (std::size_t i = 0; i < turns.size(); ++i)
        std::printf("%s%.3f", i ? ", " : "", turns[i] * scale);
    std::printf(")\n");
    std::fflush(stdout);
}

// The share of one core the program takes over `seconds` of idling.
double idleShare(double seconds)
{
    QApplication::processEvents();
    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    // An event loop of its own, woken by the program's timers alone: QTest's
    // wait would poll every 10 ms and count its own polling.
    QEventLoop idling;
    QTimer::singleShot(int(seconds * 1000), &idling, &QEventLoop::quit);
    idling.exec();
    return (cpuSeconds() - cpu) / (double(wall.nsecsElapsed()) / 1e9);
}

// A text such as a user pastes by mistake, `piece` again and again,
// `chars` UTF-16 characters in all.
QString pastedText(int chars, const QString &piece)
{
    QString text = piece.repeated(chars / int(piece.size()) + 1);
    text.truncate(chars);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installInterface();

    int chars = 1000000;
    int turns = 5;
    double idleSeconds = 10;
    QString sheetName = QStringLiteral("cjsl");
    // A number first, then words and numbers, no line breaks.
    QString piece = QStringLiteral("12.5 车道面积 m² 左幅 K1+200~K1+850 ");
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--chars"))
            chars = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--turns"))
            turns = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--idle"))
            idleSeconds = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--sheet"))
            sheetName = args[i + 1];
        else if (args[i] == QLatin1String("--piece"))
            piece = args[i + 1];
    }

    WindowKeeper windows;
    auto *window = qobject_cast<SheetWindow *>(windows.open(sheetName));
    if (!window || !QTest::qWaitForWindowExposed(window))
        qFatal("the window of %s did not come up", qPrintable(sheetName));
    QLineEdit *box = window->findChild<QLineEdit *>(qtext(window->sheet().fields.front()));
    auto *calculateButton = window->findChild<QPushButton *>(qtext(window->sheet().calculateButton));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("计算书.pdf"));
    const QString usual = box->text();

    std::printf("%s, the first text box %s, %d characters pasted, %d turns\n", qPrintable(sheetName),
                qPrintable(box->objectName()), chars, turns);

    for (const bool pasted : {false, true}) {
        std::vector<double> paste, calculate, sheet, copy, exported;
        for (int turn = 0; turn < turns; ++turn) {
            window->calculationSheetWindow()->hide();
            box->setText(usual);
            box->setFocus();
            box->selectAll();
            QApplication::clipboard()->setText(pasted ? pastedText(chars, piece) : usual);
            QApplication::processEvents();
            paste.push_back(secondsOf([&] { box->paste(); }));
            calculate.push_back(secondsOf([&] { calculateButton->click(); }));
            sheet.push_back(secondsOf([&] {
                window->showCalculationSheet();
                if (!QTest::qWaitForWindowExposed(window->calculationSheetWindow()))
                    qFatal("the calculation sheet did not come up");
            }));
            copy.push_back(secondsOf([&] { window->copyAll(); }));
            exported.push_back(secondsOf([&] {
                if (!window->calculationSheetWindow()->exportPdfTo(pdf))
                    qFatal("no PDF written");
            }));
        }
        const char *what = pasted ? "pasted" : "usual";
        std::printf("-- %s text\n", what);
        report("paste", paste, "s", 1);
        report("Calculate", calculate, "s", 1);
        report("计算书", sheet, "s", 1);
        report("复制全部", copy, "s", 1);
        report("导出PDF", exported, "s", 1);
    }

    // Idle, the focus in the box: with the pasted text, then with a short one.
    window->calculationSheetWindow()->hide();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        std::printf("(the window did not become active)\n");
    for (const bool pasted : {true, false}) {
        box->setText(pasted ? pastedText(chars, piece) : usual);
        box->setFocus();
        box->end(false);
        QTest::qWait(500);
        std::vector<double> shares;
        for (int turn = 0; turn < 3; ++turn)
            shares.push_back(idleShare(idleSeconds / 3));
        report(pasted ? "idle, focus in the pasted text" : "idle, focus in the usual text", shares, "% of a core", 100);
    }
    return 0;
}
