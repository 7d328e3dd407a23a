// Opens a job file as the job window does: the file read, then every
// sheet's summary and the items of the whole job, each section worked out by
// calculate once (summarize). Prints what it found, so that nothing is left unused.
// Usage: open_job FILE.rwjob

#include "jobs/job_io.h"
#include "jobs/summary.h"
#include "sheets/catalog.h"

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace roadworks;
    if (argc != 2) {
        std::fputs("usage: open_job FILE.rwjob\n", stderr);
        return 2;
    }
    const JobRead read = loadJob(argv[1]);
    if (!read.job) {
        std::fprintf(stderr, "%s\n", read.refusal.c_str());
        return 2;
    }
    const JobSummary summary = summarize(*read.job);
    for (std::size_t i = 0; i < summary.sheets.size(); ++i) {
        const CalculatorSheet *sheet = calculatorSheets()[i];
        const SheetSummary &sheetRows = summary.sheets[i];
        std::printf("%.*s: %zu rows, %zu left out, first total %s\n", int(sheet->window.name.size()),
                    sheet->window.name.data(), sheetRows.rows.size(), sheetRows.leftOut.size(),
                    sheetRows.total.empty() ? "" : sheetRows.total.front().c_str());
    }
    std::printf("%zu items, %zu left out\n", summary.items.items.size(), summary.items.leftOut.size());
    return 0;
}
