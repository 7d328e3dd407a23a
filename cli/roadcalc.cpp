/*
 * Reads the command line, picks the one thing to do and turns its outcome into an exit status. The
 * first argument decides between help, a job and a sheet; for a sheet, the later ones decide
 * between its help, a calculation sheet, a CSV run or template, and a single Calculate. Each of
 * these parses its own arguments and checks them before it calculates or reads a file. Mistakes
 * are thrown as UsageError from wherever they are found, and runRoadcalc() alone turns them, file
 * errors and failed writes into messages.
 */
#include "cli/roadcalc.h"

#include "cli/csv_mode.h"
#include "cli/device.h"
#include "cli/help.h"
#include "cli/job_mode.h"
#include "cli/message_text.h"
#include "cli/usage_error.h"
#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "sheets/input_notes.h"
#include "sheets/utf8.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {
namespace {

constexpr std::string_view kHelp = "--help";
constexpr std::string_view kCsv = "--csv";
constexpr std::string_view kExplain = "--explain";
constexpr std::string_view kTemplate = "--template";
constexpr std::string_view kStrict = "--strict";
constexpr std::string_view kTotal = "--total";
constexpr std::string_view kCaptions = "--captions";
constexpr std::string_view kPartial = "--partial";
constexpr std::string_view kEncoding = "--encoding";
constexpr std::string_view kBom = "--bom";
constexpr std::string_view kNoBom = "--no-bom";
constexpr std::string_view kJob = "--job";
constexpr std::string_view kSheet = "--sheet";
constexpr std::string_view kItems = "--items";
constexpr std::string_view kXlsx = "--xlsx";
// This list and the next are wording for messages and play no part in parsing. A new option has to
// be added to them by hand.
constexpr std::string_view kCsvOptions =
    "--strict, --total, --captions, --partial, --encoding utf-8|gb18030, --bom, --no-bom, --job FILE";
constexpr std::string_view kJobActions = "--sheet SHEET, --items, --explain or --xlsx FILE";

// Used just to choose a hint when such a word turns up where FIELD=TEXT is expected; runFile()
// does its own matching. An option missing here is still refused there, but without being told
// where it belongs.
bool csvOption(std::string_view arg)
{
    return arg == kCsv || arg == kTemplate || arg == kStrict || arg == kTotal || arg == kCaptions || arg == kPartial ||
           arg == kEncoding || arg == kBom || arg == kNoBom || arg == kJob;
}

// What reads a job: they go after --job FILE.
bool jobAction(std::string_view arg) { return arg == kSheet || arg == kItems || arg == kXlsx; }

std::string jobActionHint(std::string_view arg)
{
    return std::string(arg) + " goes with --job FILE: roadcalc --job FILE " + std::string(kJobActions);
}

// Counts from 1 for the reader. The program's name is not among the arguments, so index 0, the
// sheet, is "argument 1". It stands in for the text itself when that is not valid UTF-8 and cannot
// be quoted.
std::string argumentNumber(std::size_t index) { return "argument " + std::to_string(index + 1); }

// The job file after the --job at args[i], which moves on past it; `given`:
// an earlier --job named one already.
std::string jobFileAt(std::span<const std::string> args, std::size_t &i, bool given)
{
    // Callers derive `given` from whether they already hold a file name. That works because an
    // empty name is refused just below, so a stored name is never empty.
    if (given)
        throw UsageError{"--job is given twice"};
    if (i + 1 == args.size() || args[i + 1].empty())
        throw UsageError{"--job needs a job file (NAME.rwjob)"};
    // The index is left on the file name, and the caller's loop then steps past it. Without this
    // the name would be looked at again as an argument of its own.
    const std::string &file = args[++i];
    if (!validUtf8(file))
        throw UsageError{argumentNumber(i) + " is not valid UTF-8"};
    return file;
}

// The texts of a fresh window with the FIELD=TEXT arguments from args[first] on.
Texts givenTexts(const CalculatorSheet &sheet, std::span<const std::string> args, std::size_t first)
{
    // Starting from the defaults means that a field not mentioned keeps its window text. Arguments
    // are applied from left to right, so the later of two texts for one field replaces the
    // earlier.
    Texts given = defaults(sheet);
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (!validUtf8(arg))
            throw UsageError{argumentNumber(i) + " is not valid UTF-8"};
        // The first "=" divides name from text, and later ones belong to the text: "a=b=c" sets
        // field a to "b=c", and "a=" sets it to an empty text.
        const std::size_t equals = arg.find('=');
        if (equals == std::string::npos) {
            // A known option in the wrong place gets a hint about where it goes, added to the
            // general message.
            std::string hint;
            if (arg == kHelp || arg == kExplain)
                hint = "; " + arg + " comes right after the sheet";
            else if (csvOption(arg))
                hint = "; " + arg + " goes with --csv FILE";
            else if (jobAction(arg))
                hint = "; " + jobActionHint(arg);
            throw UsageError{"'" + messageText(arg) + "' is not FIELD=TEXT" + hint + "; the fields of " +
                             std::string(sheet.window.name) + " are " + fieldNames(sheet)};
        }
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const std::optional<Slot> slot = slotOf(sheet, name);
        if (!slot)
            throw UsageError{std::string(sheet.window.name) + " has no field '" + messageText(name) +
                             "'; its fields are " + fieldNames(sheet)};
        given[*slot] = arg.substr(equals + 1);
    }
    return given;
}

// What a Calculate adds on standard error: a line for each input noted (read
// only in part, a thickness above a metre), then the refusal; and its exit
// status, which the notes leave as it is.
int status(const CalculatorSheet &sheet, const Texts &given, const Outcome &outcome, std::ostream &err)
{
    // The notes are drawn from the texts as given, together with the outcome's record of what was
    // read, and not from outcome.texts, which are the texts after the Calculate.
    const InputNotes &notes = InputNotes::forSheet(sheet);
    for (const InputNote &note : notes.of(given, outcome.read))
        err << "roadcalc: " + noteMessage(notes, given, note) + "\n";
    if (!outcome.refused())
        return kExitDone;
    err << "roadcalc: " + outcome.refusal + "\n";
    return kExitRefused;
}

// roadcalc SHEET [FIELD=TEXT]...
int runOnce(const CalculatorSheet &sheet, std::span<const std::string> args, std::ostream &out, std::ostream &err)
{
    // Parsing comes first and throws on a bad argument, so a usage error leaves standard output
    // empty.
    const Texts given = givenTexts(sheet, args, 1);
    const Outcome outcome = calculate(sheet, given);
    std::string text;
    // One slot number indexes both the sheet's fields and the outcome's texts, which pairs each
    // name with its own text.
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot)
        text.append(sheet.fields[slot]).append("=").append(outcome.texts[slot]).append("\n");
    text.append(outcome.warn ? "warn=yes\n" : "warn=no\n");
    if (outcome.refused())
        text.append("error=").append(outcome.refusal).append("\n");
    out << text;
    return status(sheet, given, outcome, err);
}

// roadcalc SHEET --explain [FIELD=TEXT]...
int runExplain(const CalculatorSheet &sheet, std::span<const std::string> args, std::ostream &out, std::ostream &err)
{
    // The fields start at index 2, since args[0] is the sheet and args[1] is --explain; runOnce()
    // starts at 1.
    const Texts given = givenTexts(sheet, args, 2);
    const Explained explained = explain(sheet, given, localTimeText());
    out << explained.text;
    return status(sheet, given, explained.outcome, err);
}

// roadcalc SHEET --csv FILE [OPTION]... and roadcalc SHEET --template
// [--bom | --no-bom]: the options in any order, before or after --csv FILE.
int runFile(const CalculatorSheet &sheet, std::span<const std::string> args, std::istream &in, std::ostream &out,
            std::ostream &err)
{
    // The loop mostly collects, and the checks on combinations wait until after it: the options
    // may come in any order, so whether --csv or --template is present is known only at the end.
    CsvOptions options;
    bool csv = false;
    bool templateOnly = false;
    // Options that make no sense with --template, in the order given, so that the message can name
    // the first. The views point into args, which outlives them.
    std::vector<std::string_view> onlyForCsv;
    std::string stray; // the first argument that is no option
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == kCsv) {
            if (csv)
                throw UsageError{"--csv is given twice"};
            if (i + 1 == args.size())
                throw UsageError{"--csv needs a file (\"-\": standard input)"};
            csv = true;
            // Taking the file name here, by moving the index, keeps it from being matched as an
            // option or kept as a stray argument.
            options.path = args[++i];
        } else if (arg == kJob) {
            options.job = jobFileAt(args, i, !options.job.empty());
            onlyForCsv.push_back(arg);
        } else if (jobAction(arg)) {
            throw UsageError{jobActionHint(arg)};
        } else if (arg == kTemplate) {
            templateOnly = true;
        } else if (arg == kStrict || arg == kTotal || arg == kCaptions || arg == kPartial) {
            (arg == kStrict    ? options.strict
             : arg == kTotal   ? options.total
             : arg == kPartial ? options.partial
                               : options.captions) = true;
            onlyForCsv.push_back(arg);
        } else if (arg == kEncoding) {
            // A missing value becomes an empty name and fails the same test as a wrong one; the
            // message then leaves out the "not ..." part.
            const std::string name = i + 1 < args.size() ? args[++i] : std::string();
            if (name != "utf-8" && name != "gb18030")
                throw UsageError{"--encoding takes utf-8 or gb18030" +
                                 (name.empty() ? "" : ", not '" + messageText(name) + "'")};
            options.encoding = name == "utf-8" ? Encoding::Utf8 : Encoding::Gb18030;
            onlyForCsv.push_back(arg);
        } else if (arg == kBom || arg == kNoBom) {
            // Not added to onlyForCsv, because --template takes these two as well.
            options.bom = arg == kBom; // the later one wins
        } else if (!validUtf8(arg)) {
            throw UsageError{argumentNumber(i) + " is not valid UTF-8"};
        } else if (stray.empty()) {
            // Only the first is kept, and its error is put off, because the wording depends on
            // whether --template or --csv was given, perhaps further on.
            stray = arg;
        }
    }
    // Stray arguments are reported before conflicts between options. With --template alone the
    // message speaks of --template; in other cases it speaks of --csv.
    if (!stray.empty() && templateOnly && !csv)
        throw UsageError{"--template takes nothing but --bom or --no-bom, not '" + messageText(stray) + "'"};
    if (!stray.empty())
        throw UsageError{"--csv FILE takes nothing after it but its options (" + std::string(kCsvOptions) + "), not '" +
                         messageText(stray) + "'; the fields come from the file"};
    if (csv && templateOnly)
        throw UsageError{"--template writes a header to fill in, --csv reads one: give one of them"};
    if (templateOnly && !onlyForCsv.empty())
        throw UsageError{std::string(onlyForCsv.front()) + " goes with --csv FILE; --template takes --bom or --no-bom"};
    if (templateOnly) {
        writeTemplate(sheet, options.bom, out);
        return kExitDone;
    }
    return runCsv(sheet, options, in, out, err);
}

// roadcalc --job FILE --sheet SHEET | --items | --explain | --xlsx FILE, with
// --bom or --no-bom for the CSV ones.
int runJob(std::span<const std::string> args, std::ostream &out, std::ostream &err)
{
    // The same options type as for CSV runs, but here `path` holds the job file.
    CsvOptions options;
    std::string_view action;
    const CalculatorSheet *sheet = nullptr;
    std::string workbook;
    // Starts at 0 because args[0] is the --job that led here; it is handled by the same branch as
    // one given later, which is how a second --job is noticed.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == kJob) {
            options.path = jobFileAt(args, i, !options.path.empty());
        } else if (arg == kSheet || arg == kItems || arg == kExplain || arg == kXlsx) {
            // A second action is refused even when it repeats the first, so --items --items is an
            // error too.
            if (!action.empty())
                throw UsageError{std::string(kJobActions) + ": give one of them"};
            action = arg;
            if (arg == kXlsx) {
                if (i + 1 == args.size() || args[i + 1].empty())
                    throw UsageError{"--xlsx needs a file to write (NAME.xlsx)"};
                if (!validUtf8(args[++i]))
                    throw UsageError{argumentNumber(i) + " is not valid UTF-8"};
                workbook = args[i];
                continue;
            }
            if (arg != kSheet)
                continue;
            if (i + 1 == args.size())
                throw UsageError{"--sheet needs a sheet; the sheets are " + sheetNames()};
            if (!validUtf8(args[++i]))
                throw UsageError{argumentNumber(i) + " is not valid UTF-8; the sheets are " + sheetNames()};
            // Whenever the action is --sheet, the loop has either set this pointer or thrown, so
            // it can be dereferenced after the loop without another check.
            sheet = findSheet(args[i]);
            if (!sheet)
                throw UsageError{"unknown sheet '" + messageText(args[i]) + "'; the sheets are " + sheetNames()};
        } else if (arg == kBom || arg == kNoBom) {
            options.bom = arg == kBom; // the later one wins
        } else if (!validUtf8(arg)) {
            throw UsageError{argumentNumber(i) + " is not valid UTF-8"};
        } else {
            throw UsageError{"--job FILE takes " + std::string(kJobActions) + ", not '" + messageText(arg) +
                             "'; to store rows in a job: roadcalc SHEET --csv FILE --job FILE"};
        }
    }
    if (action.empty())
        throw UsageError{"--job FILE needs what to write: " + std::string(kJobActions) +
                         "; to store rows in a job: roadcalc SHEET --csv FILE --job FILE"};
    if ((action == kExplain || action == kXlsx) && options.bom)
        throw UsageError{"--bom and --no-bom go with --sheet or --items; " + std::string(action) + " writes no CSV"};
    // The job is read only once the arguments have passed, so a mistake in them is reported
    // without opening the file.
    const Job job = readJobFile(options.path);
    if (action == kSheet)
        return runJobSheet(*sheet, job, options, out, err);
    // The escaped name is for messages only; the file itself was opened under options.path as
    // typed.
    if (action == kItems)
        return writeItems(job, messageName(options.path), options.bom, out, err);
    if (action == kXlsx)
        return writeJobWorkbook(job, messageName(options.path), workbook, err);
    return explainJob(job, messageName(options.path), out, err);
}

int run(std::span<const std::string> args, std::istream &in, std::ostream &out, std::ostream &err)
{
    // Written here rather than thrown, as the usage and the sheets follow the message in place of
    // the "Try" line.
    if (args.empty()) {
        err << "roadcalc: no sheet given\n";
        writeUsage(err);
        err << '\n';
        writeSheetList(err);
        return kExitUsage;
    }
    if (args[0] == kHelp) {
        if (args.size() > 1)
            throw UsageError{"--help takes nothing after it; for a sheet's fields: roadcalc SHEET --help"};
        writeHelp(out);
        return kExitDone;
    }
    // Comes before the sheet lookup, which would otherwise report --job as an unknown sheet. The
    // words tested next get their hint for the same reason.
    if (args[0] == kJob)
        return runJob(args, out, err);
    if (jobAction(args[0]))
        throw UsageError{jobActionHint(args[0])};

    if (!validUtf8(args[0]))
        throw UsageError{argumentNumber(0) + " is not valid UTF-8; the sheets are " + sheetNames()};
    const CalculatorSheet *sheet = findSheet(args[0]);
    if (!sheet)
        throw UsageError{"unknown sheet '" + messageText(args[0]) + "'; the sheets are " + sheetNames()};

    if (args.size() > 1 && args[1] == kHelp) {
        if (args.size() > 2)
            throw UsageError{"--help takes nothing after it"};
        writeSheetHelp(*sheet, out);
        return kExitDone;
    }
    // Decided before the search for --csv and --template, so that after --explain those words are
    // refused as not being FIELD=TEXT.
    if (args.size() > 1 && args[1] == kExplain)
        return runExplain(*sheet, args, out, err);
    // The whole line is searched, since --csv may follow its options, as in SHEET --strict --csv
    // FILE. Only a whole argument counts: a field text such as "a=--csv" does not switch modes.
    const bool fileMode = std::any_of(args.begin() + 1, args.end(),
                                      [](const std::string &arg) { return arg == kCsv || arg == kTemplate; });
    return fileMode ? runFile(*sheet, args, in, out, err) : runOnce(*sheet, args, out, err);
}

} // namespace

int runRoadcalc(std::span<const std::string> args, std::istream &in, std::ostream &out, std::ostream &err)
{
    int status = kExitUsage;
    try {
        // The inner try turns usage and file errors into messages. The outer one catches a failed
        // write, including one found by the check after the run.
        try {
            status = run(args, in, out, err);
        } catch (const UsageError &error) {
            // Flushed first so that rows already produced come out ahead of the message about what
            // stopped the run.
            out.flush();
            err << "roadcalc: " + error.message + "\nTry 'roadcalc --help'.\n";
            return kExitUsage;
        } catch (const FileError &error) {
            out.flush();
            err << "roadcalc: " + error.message + "\n";
            return kExitUsage;
        }
        // Output may still sit in the buffer, so a full disk can show up only at this flush. The
        // check after it then replaces the run's own status, and a run whose output was lost does
        // not report success.
        out.flush();
        if (!out)
            throw WriteError{writeFailure(out)};
    } catch (const WriteError &error) {
        // The first write that failed ends the run; what was written stays.
        err << "roadcalc: cannot write the output" + (error.reason.empty() ? "" : ": " + error.reason) + "\n";
        return kExitUsage;
    }
    return status;
}

} // namespace roadworks
