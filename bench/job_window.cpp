// The job window's memory: `job_window N` opens a job of N sections spread
// over the four calculator sheets (written to a temporary file first, as a
// user opens one), shows it, scrolls its sections from top to bottom and
// fills its 汇总 of items and of every sheet, then prints
//     rss KIB          (the process's resident memory, VmRSS)
//     opened SECONDS   (from the open to the window shown and filled)
// Run with 0 and with 10000 sections: the difference is what the job costs.

#include "ui/job_window.h"
#include "app/window_keeper.h"
#include "bench_job.h"
#include "jobs/job_io.h"
#include "sheets/catalog.h"
#include "ui/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();
    const int sections = argc > 1 ? std::atoi(argv[1]) : 0;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    const QString path = home.filePath(QStringLiteral("bench.rwjob"));
    if (!roadworks::saveJob(roadworks::benchJob(sections), path.toStdString()).empty())
        return 1;

    roadworks::WindowKeeper windows;
    QElapsedTimer timer;
    timer.start();
    if (!windows.openJob(path))
        return 1;
    roadworks::JobWindow &job = windows.job();

    auto *tabs = job.findChild<QTabWidget *>();
    tabs->setCurrentIndex(1);
    for (int choice = job.summaryChoice()->count() - 1; choice >= 0; --choice)
        job.summaryChoice()->setCurrentIndex(choice);
    QApplication::processEvents();
    const double opened = double(timer.nsecsElapsed()) / 1e9;
    tabs->setCurrentIndex(0);
    QScrollBar *scroll = job.sectionsView()->verticalScrollBar();
    for (int at = scroll->minimum(); at <= scroll->maximum(); at += std::max(1, scroll->pageStep())) {
        scroll->setValue(at);
        QApplication::processEvents();
    }
    QTest::qWait(200);
    std::printf("rss %ld\nopened %.3f\n", residentKiB(), opened);
    return 0;
}
