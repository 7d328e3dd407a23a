// The job's calculation sheet against its 汇总: `job_sheet_bench N [TURNS]`
// opens a job of N sections spread over the four calculator sheets in the job
// window, then takes turns: the 汇总 filled after a change (every section
// calculated once, each sheet's table and the items, the tab's table shown),
// and the job's PDF written as 计算书…'s 导出PDF… writes it (the same
// summaries, one explain per section, typeset, painted on A4 pages). It
// prints the medians and their ratio, then where the PDF's time goes:
//     summary SECONDS
//     pdf SECONDS
//     ratio PDF/SUMMARY
//     pages N
//     parts: sheet SECONDS typeset SECONDS paint SECONDS

#include "jobs/job_sheet.h"
#include "bench_job.h"
#include "jobs/job_io.h"
#include "ui/calculation_sheet_window.h"
#include "ui/job_window.h"
#include "ui/sheet_typeset.h"
#include "ui/startup.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double seconds(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    roadworks::installInterface();
    const int sections = argc > 1 ? std::atoi(argv[1]) : 200;
    const int turns = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    roadworks::Job job = roadworks::benchJob(sections);
    job.header.name = "基准工程";
    const QString path = home.filePath(QStringLiteral("bench.rwjob"));
    if (!roadworks::saveJob(job, path.toStdString()).empty())
        return 1;

    roadworks::JobWindow window(home.filePath(QStringLiteral("recovery.rwjob")), {});
    if (!window.openFile(path))
        return 1;
    window.findChild<QTabWidget *>()->setCurrentIndex(1);
    roadworks::CalculationSheetWindow *sheet = window.calculationSheetWindow();
    const QString pdf = home.filePath(QStringLiteral("计算书.pdf"));

    std::vector<double> summary, written, ratios, built, typeset, painted;
    int pages = 0;
    for (int turn = 0; turn <= turns; ++turn) {
        // The 汇总 as the window fills it once the job has changed.
        const double filled = seconds([&] {
            window.model().relabel(0, turn % 2 ? "K0+100～" : "K0+100～ ");
            window.fillSummary();
        });
        const double exported = seconds([&] {
            sheet->setJobSheet(roadworks::jobSheet(window.model().job(), roadworks::localTimeText()), window.jobName());
            sheet->exportPdfTo(pdf);
        });
        // The PDF's parts, apart.
        roadworks::JobSheet made;
        const double build =
            seconds([&] { made = roadworks::jobSheet(window.model().job(), roadworks::localTimeText()); });
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        QTextDocument document;
        const double laid = seconds([&] { roadworks::typesetJob(document, made, roadworks::sheetFont(), &writer); });
        const double paint = seconds([&] { roadworks::printPages(writer, document, QStringLiteral("基准工程")); });
        pages = document.pageCount();
        if (turn == 0)
            continue; // warming up
        summary.push_back(filled);
        written.push_back(exported);
        ratios.push_back(exported / filled);
        built.push_back(build);
        typeset.push_back(laid);
        painted.push_back(paint);
    }
    std::printf("summary %.4f\npdf %.4f\nratio %.2f\npages %d\nparts: sheet %.4f typeset %.4f paint %.4f\n",
                median(summary), median(written), median(ratios), pages, median(built), median(typeset),
                median(painted));
    return 0;
}
