// The job file's reader on any bytes: it gives a job or a refusal and never
// throws or crashes, within a bound of memory for the file's size; its one pass over the files writeJob writes gives
// what its general reader gives; a job it accepts writes bytes that read back as the same job, with the same notes of
// what it kept, and write the same bytes again; and its summaries add up without a fault.

#include "fuzz/expect.h"
#include "fuzz/peak_memory.h"
#include "jobs/job_file.h"
#include "jobs/plain_job.h"
#include "jobs/summary.h"
#include "sheets/catalog.h"
#include "sheets/utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using roadworks::fuzz::quoted;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace roadworks;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    memory::startPeak();
    const JobRead first = readJob(bytes, "fuzz.rwjob");
    const std::size_t peak = memory::peakSince();
    FUZZ_EXPECT(peak <= memory::readerBound(bytes),
                "held " + std::to_string(peak) + " bytes for a file of " + std::to_string(size));
    FUZZ_EXPECT(first.job.has_value() != !first.refusal.empty(), "refusal " + quoted(first.refusal));

    // What the one pass takes, the general reader reads as the same job.
    if (validUtf8(bytes))
        if (const std::optional<Job> plain = readPlainJob(bytes)) {
            const JobRead general = readJobGenerally(bytes, "fuzz.rwjob");
            FUZZ_EXPECT(general.job && *general.job == *plain && general.notes.empty(),
                        "the one pass reads another job than the general reader: " + general.refusal);
        }
    if (!first.job)
        return 0;

    const std::string written = writeJob(*first.job);
    const JobRead second = readJob(written, "fuzz.rwjob");
    FUZZ_EXPECT(second.job.has_value(), "written " + quoted(written) + " refused: " + second.refusal);
    FUZZ_EXPECT(*second.job == *first.job, "written " + quoted(written) + " reads as another job");
    FUZZ_EXPECT(second.notes.size() == first.notes.size(), "written " + quoted(written) + " notes differ");
    FUZZ_EXPECT(writeJob(*second.job) == written, "written " + quoted(written) + " writes other bytes");

    // A small job only: a Calculate per section and sheet.
    if (first.job->sections.size() <= 8) {
        (void)itemSummary(*first.job);
        for (const CalculatorSheet *sheet : calculatorSheets())
            (void)sheetSummary(*first.job, *sheet);
    }
    return 0;
}
