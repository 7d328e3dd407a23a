/*
 * Carries out the actions on a job that is already in memory: its quantities as CSV, its
 * calculation sheets as text, or a workbook file. Each action writes its result first and only
 * then names on err the sections that gave none, so a kExitRefused status still comes with output.
 * The number in such a message is the section's index plus one.
 */
#include "cli/job_mode.h"

#include "cli/csv.h"
#include "cli/device.h"
#include "cli/message_text.h"
#include "cli/usage_error.h"
#include "jobs/job_sheet.h"
#include "jobs/summary.h"
#include "jobs/workbook.h"
#include "sheets/calculation_sheet.h"
#include "sheets/steps.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

namespace roadworks {
namespace {

constexpr std::string_view kItemsHeader[] = {"项目", "厚度（米）", "单位", "工程量", "段数"};

// "道路.rwjob, section 3 (K0+100)": a section in a message, numbered from 1.
std::string sectionPlace(const std::string &where, std::size_t index, const std::string &label)
{
    return where + ", section " + std::to_string(index + 1) + (label.empty() ? "" : " (" + messageText(label) + ")");
}

// The sections the sums leave out, each named on standard error; whether
// there were none.
bool noneLeftOut(const std::vector<LeftOut> &leftOut, const std::string &where, std::ostream &err)
{
    // Each line is joined into one string before it goes to err, so it arrives in a single
    // insertion.
    for (const LeftOut &left : leftOut)
        err << "roadcalc: " + sectionPlace(where, left.section, left.label) + ": " + messageName(left.reason) +
                   "; left out of the items\n";
    return leftOut.empty();
}

// SOURCE_DATE_EPOCH's time, the reproducible builds' convention, or now.
WorkbookTime workbookTime()
{
    const char *given = std::getenv("SOURCE_DATE_EPOCH");
    const std::string_view text = given ? given : "";
    long long seconds = 0;
    // from_chars skips no blanks and takes no plus sign, and it stops at the first character that
    // is not a digit. Because the end must also be the text's end, "86400s" is turned down as a
    // whole and the clock is used, as it is for an empty, negative or overflowing value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0)
        return workbookTimeNow();
    const std::time_t at = std::time_t(seconds);
    // 86400 gives "1970-01-02 00:00:00". The text stays empty where gmtime returns null, for a
    // time it cannot express.
    char when[32] = "";
    if (const std::tm *utc = std::gmtime(&at))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", utc);
    return {at, when};
}

} // namespace

int writeItems(const Job &job, const std::string &where, std::optional<bool> bom, std::ostream &out, std::ostream &err)
{
    const ItemSummary summary = itemSummary(job);
    CsvWriter writer(out);
    if (bom.value_or(false))
        writer.byteOrderMark();
    for (const std::string_view head : kItemsHeader)
        writer.field(head);
    writer.endRecord();
    bool finite = true;
    for (const Item &item : summary.items) {
        writer.field(item.name);
        writer.field(item.thickness);
        writer.field(item.unit);
        writer.field(item.quantity);
        writer.field(std::to_string(item.sections));
        writer.endRecord();
        // An empty quantity marks a sum beyond the range of a double. Its row is still written,
        // with the cell empty, and the item is named on err once the rows are out.
        finite = finite && !item.quantity.empty();
    }
    writer.flush();
    const bool whole = noneLeftOut(summary.leftOut, where, err);
    for (const Item &item : summary.items)
        if (item.quantity.empty())
            err << "roadcalc: " + item.name + ": " + std::string(kBeyondDoubleRange) + "\n";
    return whole && finite ? kExitDone : kExitRefused;
}

int writeJobWorkbook(const Job &job, const std::string &where, const std::string &workbook, std::ostream &err)
{
    const std::string failure = writeWorkbook(job, workbook, workbookTime());
    // The failure is a text, empty on success. On failure the sections left out are not listed,
    // since there is no workbook for them to be missing from.
    if (!failure.empty()) {
        err << "roadcalc: " + messageName(failure) + "\n";
        return kExitUsage;
    }
    return noneLeftOut(itemSummary(job).leftOut, where, err) ? kExitDone : kExitRefused;
}

int explainJob(const Job &job, const std::string &where, std::ostream &out, std::ostream &err)
{
    const JobSheet sheet = jobSheet(job, localTimeText());
    out << sheet.text();
    if (!out)
        throw WriteError{writeFailure(out)};
    int status = kExitDone;
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        // parts is read with the section's own index, so it must run parallel to job.sections. A
        // section whose sheet is unknown gets its reason here instead of from its part.
        const std::string refusal =
            sheetOf(section) ? sheet.parts[index].refusal : "本程序不认识计算表 \"" + messageText(section.sheet) + "\"";
        if (!refusal.empty()) {
            err << "roadcalc: " + sectionPlace(where, index, section.label) + ": " + refusal + "\n";
            // One refused section settles the status, but the loop goes on so that the later ones
            // are named too.
            status = kExitRefused;
        }
    }
    return status;
}

} // namespace roadworks
