#include "cli/csv_mode.h"

#include "cli/columns.h"
#include "cli/csv.h"
#include "cli/device.h"
#include "cli/help.h"
#include "cli/message_text.h"
#include "cli/usage_error.h"
#include "jobs/job_io.h"
#include "jobs/job_lock.h"
#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/input_notes.h"
#include "sheets/shown_sum.h"
#include "sheets/steps.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

constexpr std::string_view kWarn = "warn";
constexpr std::string_view kError = "error";
// --total: what the last row says in its first label column, and the name of
// that column when the input has no label of its own.
constexpr std::string_view kTotal = "合计";
constexpr std::string_view kLabel = "label";

std::string at(std::string_view where, long long line) { return std::string(where) + ", line " + std::to_string(line); }

std::string reason() { return errno == 0 ? std::string() : std::string(": ") + std::strerror(errno); }

// Once, when detection chose: what the file is read as, unless it is ASCII.
void noteEncoding(const TextInput &input, const std::string &where, std::ostream &err)
{
    if (!input.detected() || !input.nonAscii())
        return;
    const bool gb18030 = input.encoding() == Encoding::Gb18030;
    if (gb18030 && !input.validBoth())
        err << "roadcalc: " + at(where, input.notUtf8Line()) +
                   ": not UTF-8, so the whole file is read as GB18030 (--encoding chooses)\n";
    else if (gb18030)
        err << "roadcalc: " + where +
                   ": valid as UTF-8 and as GB18030; read as GB18030, which gives Chinese text where UTF-8 gives "
                   "other letters (--encoding chooses)\n";
    else
        err << "roadcalc: " + where + ": no byte-order mark; read as UTF-8 (--encoding chooses)\n";
}

std::string rows(long long count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }

// The header's columns bound to the sheet's slots, and one Calculate per row.
// The fields no column names keep their defaults from row to row.
class Rows
{
public:
    Rows(const CalculatorSheet &sheet, const CsvReader &header, const CsvOptions &options, std::string_view where,
         CsvWriter &writer, std::ostream &err)
        : m_sheet(sheet), m_where(where), m_writer(writer), m_err(err), m_notes(InputNotes::forSheet(sheet)),
          m_partial(options.partial), m_given(defaults(sheet)), m_columnNames(sheet.fields.size())
    {
        if (header.blank())
            throw UsageError{at(where, header.line()) + ": the header is empty; it names fields of " +
                             std::string(sheet.window.name) + ": " + fieldNames(sheet)};
        const Header bound = bindHeader(sheet, header.cells(), options.strict, at(where, header.line()));
        m_slots.reserve(bound.columns.size());
        for (std::size_t i = 0; i < bound.columns.size(); ++i) {
            const Column &column = bound.columns[i];
            const bool field = column.kind == Column::Kind::Field;
            m_slots.push_back(field ? std::optional<Slot>(column.box) : std::nullopt);
            if (!field)
                continue;
            m_columnNames[column.box] = messageText(header.cells()[i]);
            const Control &box = *fieldControls(sheet)[column.box];
            if (!box.result && readnum(box.text) != 0)
                m_emptyWatch.push_back({i, column.box});
        }
        m_labels = bound.labels;
        if (!m_labels.empty()) {
            std::string names;
            for (const std::size_t label : m_labels)
                names += (names.empty() ? "'" : ", '") + messageText(header.cells()[label]) + "'";
            err << "roadcalc: " + at(where, header.line()) + ": passed through as labels, naming no field of " +
                       std::string(sheet.window.name) + " (--strict refuses them): " + names + "\n";
        }

        if (options.total) {
            m_total = true;
            m_ownLabel = m_labels.empty();
            for (const Control *box : fieldControls(sheet))
                m_result.push_back(addsUp(*box));
            m_sums.resize(sheet.fields.size());
        }

        // A mark unless chosen otherwise: where the input had one or was
        // GB18030, so that Excel reads the output as UTF-8; and where it was
        // taken for UTF-8 though it holds letters that are not East Asian.
        // The output leaves out some of the input's text (the header cells
        // that name fields by caption), and what is left of such a text may
        // give more Chinese as GB18030: the mark keeps it from being taken
        // for GB18030 when it is read again. (The text of the output is the
        // input's, from its first window, and this program's own, which is
        // East Asian.)
        const TextInput &input = header.input();
        const bool ambiguous = input.detected() && input.encoding() == Encoding::Utf8 && input.otherLetters();
        if (options.bom.value_or(input.byteOrderMark() || input.encoding() == Encoding::Gb18030 || ambiguous))
            m_writer.byteOrderMark();
        if (m_ownLabel)
            m_labelNames.emplace_back(kLabel);
        for (const std::size_t label : m_labels)
            m_labelNames.push_back(header.cells()[label]);
        writeHeader(options.captions);
    }

    // The sections of a job, one row each, with a label column of their own
    // and their texts in the sheet's slots; where names the job file.
    Rows(const CalculatorSheet &sheet, const CsvOptions &options, std::string_view where, CsvWriter &writer,
         std::ostream &err)
        : m_sheet(sheet), m_where(where), m_place("section"), m_writer(writer), m_err(err),
          m_notes(InputNotes::forSheet(sheet)), m_partial(true), m_given(defaults(sheet)),
          m_columnNames(sheet.fields.begin(), sheet.fields.end())
    {
        m_total = options.total;
        for (const Control *box : fieldControls(sheet))
            m_result.push_back(addsUp(*box));
        m_sums.resize(sheet.fields.size());
        if (options.bom.value_or(false))
            m_writer.byteOrderMark();
        m_labelNames.emplace_back(kLabel);
        writeHeader(options.captions);
    }

    // Each row that runs becomes a section of the job, labelled by the first
    // label column; a refused row is named on standard error, where names
    // the job file.
    void storeIn(Job &job, std::string_view where)
    {
        m_job = &job;
        m_jobWhere = where;
    }

    // False when the row was refused: by the Calculate, or for a cell that
    // it read only in part (unless --partial).
    bool run(std::span<const std::string> cells, long long line)
    {
        if (cells.size() != m_slots.size())
            throw UsageError{at(m_where, line) + ": " + std::to_string(cells.size()) +
                             (cells.size() == 1 ? " cell" : " cells") + ", but the header has " +
                             std::to_string(m_slots.size())};
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (m_slots[i])
                m_given[*m_slots[i]].assign(cells[i]);
        m_rowLabels.clear();
        if (m_ownLabel)
            m_rowLabels.emplace_back();
        for (const std::size_t label : m_labels)
            m_rowLabels.emplace_back(cells[label]);
        const bool ran = runGiven(m_rowLabels, cells, line);
        if (m_job && ran)
            m_job->sections.push_back(sectionOf(m_sheet, m_labels.empty() ? "" : cells[m_labels.front()], m_given));
        else if (m_job)
            m_err << "roadcalc: " + at(m_where, line) +
                         (m_labels.empty() ? "" : " (" + messageText(cells[m_labels.front()]) + ")") +
                         ": refused, not stored in " + m_jobWhere + "\n";
        return ran;
    }

    // A section of the job as a row, its label first.
    bool run(const Section &section, long long number)
    {
        m_given = *texts(section);
        const std::string_view label = section.label;
        return runGiven({&label, 1}, {}, number);
    }

    // --total: the last row, with the sums of the rows that ran. False when a
    // sum is beyond the double range: its cell stays empty, and error says so.
    bool total()
    {
        for (std::size_t k = 0; k < m_labelNames.size(); ++k)
            m_writer.field(k == 0 ? kTotal : "");
        bool finite = true;
        for (Slot slot = 0; slot < m_sums.size(); ++slot) {
            const bool shown = m_result[slot] && m_sums[slot].finite();
            finite = finite && (shown || !m_result[slot]);
            m_writer.field(shown ? m_sums[slot].shown() : std::string());
        }
        m_writer.field("");
        m_writer.field(finite ? std::string_view() : kBeyondDoubleRange);
        m_writer.endRecord();
        return finite;
    }

private:
    void writeHeader(bool captions)
    {
        for (const std::string &name : m_labelNames)
            m_writer.field(name);
        for (std::string_view box : m_sheet.fields)
            m_writer.field(columnName(m_sheet, box, captions));
        m_writer.field(kWarn);
        m_writer.field(kError);
        m_writer.endRecord();
    }

    // One Calculate of the texts in m_given, written as a row after its
    // labels; cells are the row's cells in a CSV file, none for a section.
    bool runGiven(std::span<const std::string_view> labels, std::span<const std::string> cells, long long line)
    {
        const Outcome outcome = calculate(m_sheet, m_given);
        const std::string partlyRead = noteInputs(outcome.read, line);
        if (!m_emptyWatch.empty())
            noteEmptyCells(cells, outcome.read, line);
        const bool ran = partlyRead.empty();
        const bool refused = outcome.refused() || !ran;
        for (const std::string_view label : labels)
            m_writer.field(label);
        for (const std::string &text : ran ? outcome.texts : m_given)
            m_writer.field(text);
        m_writer.field(outcome.warn && ran ? "yes" : "no");
        m_writer.field(ran ? outcome.refusal : partlyRead);
        m_writer.endRecord();
        if (m_total && !refused)
            for (Slot slot = 0; slot < outcome.texts.size(); ++slot)
                if (m_result[slot])
                    m_sums[slot].add(outcome.texts[slot]);
        return !refused;
    }

    // "rows.csv, line 3, column 侧石长度": where a cell of the field is.
    std::string atColumn(long long line, Slot slot) const
    {
        return m_where + ", " + m_place + " " + std::to_string(line) + ", " +
               (m_place == "line" ? "column " : "field ") + m_columnNames[slot];
    }

    // The notes on the inputs that the Calculate read: a thickness above a
    // metre, and with --partial a cell read only in part, a line each on
    // standard error. Without --partial the cells read in part refuse the
    // row: returns their messages, joined by "；".
    std::string noteInputs(const FieldsRead &read, long long line)
    {
        std::string partlyRead;
        for (const InputNote &note : m_notes.of(m_given, read)) {
            if (note.partlyRead && !m_partial)
                partlyRead += (partlyRead.empty() ? "" : "；") + noteMessage(m_notes, m_given, note);
            else if (note.partlyRead)
                m_err << "roadcalc: " + atColumn(line, note.slot) + ": \"" + messageText(m_given[note.slot]) +
                             "\" read as " + shownum(note.value) + "\n";
            if (note.thickAsCentimetres) {
                InputNote thickness = note;
                thickness.partlyRead = false;
                m_err << "roadcalc: " + atColumn(line, note.slot) + ": " + noteMessage(m_notes, m_given, thickness) +
                             "\n";
            }
        }
        return partlyRead;
    }

    // An empty cell where the window has a default other than 0 reads as 0,
    // not as the default: said once per column, at the first row that the
    // Calculate read it.
    void noteEmptyCells(std::span<const std::string> cells, const FieldsRead &read, long long line)
    {
        for (auto watch = m_emptyWatch.begin(); watch != m_emptyWatch.end();) {
            if (!cells[watch->column].empty() || !read.all.test(watch->slot)) {
                ++watch;
                continue;
            }
            m_err << "roadcalc: " + atColumn(line, watch->slot) + ": empty, read as 0, not as its default \"" +
                         messageText(m_sheet.window.find(m_sheet.fields[watch->slot])->text) +
                         "\" (this is the first such line; leave the column out to keep the default)\n";
            watch = m_emptyWatch.erase(watch);
        }
    }

    // A column of a field whose default is a number other than 0, until it
    // is found empty.
    struct EmptyWatch {
        std::size_t column;
        Slot slot;
    };

    const CalculatorSheet &m_sheet;
    std::string m_where;
    std::string m_place = "line"; // what a number in m_where counts: a line of a file, or a section of a job
    CsvWriter &m_writer;
    std::ostream &m_err;
    const InputNotes &m_notes;
    bool m_partial = false;
    Texts m_given;                             // one row's texts, read into their slots
    std::vector<std::optional<Slot>> m_slots;  // per column; none for a label or a column set aside
    std::vector<std::size_t> m_labels;         // the label columns, in input order
    std::vector<std::string_view> m_rowLabels; // the labels of the row being run
    std::vector<std::string> m_columnNames;    // per slot: its header cell as a message shows it
    std::vector<std::string> m_labelNames;     // the label columns of the output
    std::vector<EmptyWatch> m_emptyWatch;      // the columns whose fields have a default other than 0

    bool m_total = false;
    bool m_ownLabel = false;      // a label column of our own, for 合计
    std::vector<bool> m_result;   // per slot: a result that adds up in 合计
    std::vector<ShownSum> m_sums; // per slot: the sum of its results so far

    Job *m_job = nullptr; // where the rows that run are stored, if anywhere
    std::string m_jobWhere;
};

} // namespace

Job readJobFile(const std::string &path)
{
    JobRead read = loadJob(path);
    if (!read.job)
        throw FileError{messageName(read.refusal)};
    return std::move(*read.job);
}

namespace {

// How long an append waits for another program's hold on the job: another
// roadcalc's append is done within it; a window holds its job for as long
// as it has it open.
constexpr auto kLockWait = std::chrono::seconds(10);

// A path of the program (UTF-8, as every path of the program is) as the
// The job file at path, or a new job when there is no file there yet.
Job jobToAppendTo(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::exists(systemPath(path), error) && !error)
        return Job{};
    return readJobFile(path);
}

} // namespace

int runCsv(const CalculatorSheet &sheet, const CsvOptions &options, std::istream &in, std::ostream &out,
           std::ostream &err)
{
    std::optional<FileReadBuffer> fileBuffer;
    std::optional<std::istream> file;
    std::istream *source = &in;
    std::string where = "standard input";
    if (options.path != "-") {
        where = messageName(options.path);
        errno = 0;
        const int descriptor = openToRead(options.path);
        if (descriptor < 0)
            throw UsageError{"cannot read " + where + reason()};
        source = &file.emplace(&fileBuffer.emplace(descriptor, true));
    }
    const std::string jobWhere = messageName(options.job);

    // The job is read before any row runs: a file that is no job stops the
    // run before it writes anything, and is never overwritten. It is locked
    // from before it is read until it is written, as the window locks it, so
    // that no other writer's sections are lost meanwhile; another roadcalc
    // is waited for.
    std::optional<Job> job;
    std::optional<JobLock> lock;
    if (!options.job.empty()) {
        lock.emplace(options.job, kLockWait);
        if (lock->state() == JobLock::State::Busy)
            throw FileError{"工程文件正被另一个程序使用：" + jobWhere};
        if (lock->state() == JobLock::State::Failed)
            throw FileError{"无法锁定工程文件：" + messageName(JobLock::pathOf(options.job)) + "（" + lock->reason() +
                            "）"};
        job = jobToAppendTo(options.job);
    }

    // When a later line stops the run, the writer's destructor still hands on
    // the rows done, before the message.
    CsvWriter writer(out);
    long long rowCount = 0;
    long long refused = 0;
    bool totalRefused = false;
    try {
        CsvReader reader(*source, options.encoding);
        noteEncoding(reader.input(), where, err);
        if (!reader.next())
            throw UsageError{where + " is empty; its first line must name fields of " + std::string(sheet.window.name) +
                             ": " + fieldNames(sheet)};
        Rows calculator(sheet, reader, options, where, writer, err);
        reader.limitCells(reader.cells().size());
        if (job)
            calculator.storeIn(*job, jobWhere);

        // Empty lines count as rows only when a row follows them.
        static const std::string kEmptyLine[1];
        long long emptyLines = 0;
        long long firstEmptyLine = 0;
        while (reader.next()) {
            if (reader.blank()) {
                if (emptyLines++ == 0)
                    firstEmptyLine = reader.line();
                continue;
            }
            for (long long k = 0; k < emptyLines; ++k, ++rowCount)
                refused += calculator.run(kEmptyLine, firstEmptyLine + k) ? 0 : 1;
            emptyLines = 0;
            refused += calculator.run(reader.cells(), reader.line()) ? 0 : 1;
            ++rowCount;
        }
        totalRefused = options.total && !calculator.total();
    } catch (const CsvError &e) {
        if (e.readFailure)
            throw UsageError{"cannot read " + (e.line == 1 ? where : at(where, e.line)) + ": " + e.what};
        throw UsageError{at(where, e.line) + ": " + e.what};
    }
    writer.flush();
    if (job) {
        if (const std::string failure = saveJob(*job, options.job); !failure.empty()) {
            err << "roadcalc: " + messageName(failure) + "\n";
            return kExitUsage;
        }
    }

    if (options.total && refused > 0)
        err << "roadcalc: " + std::string(kTotal) + " leaves out the " + rows(refused) + " refused\n";
    if (totalRefused)
        err << "roadcalc: " + std::string(kTotal) + ": " + std::string(kBeyondDoubleRange) + "\n";
    if (refused == 0 && !totalRefused)
        return kExitDone;
    if (refused > 0)
        err << "roadcalc: " + std::to_string(refused) + " of " + std::to_string(rowCount) +
                   " rows refused; the error column gives each message\n";
    return kExitRefused;
}

int runJobSheet(const CalculatorSheet &sheet, const Job &job, const CsvOptions &options, std::ostream &out,
                std::ostream &err)
{
    CsvWriter writer(out);
    CsvOptions rows = options;
    rows.total = true;
    const std::string where = messageName(options.path);
    Rows calculator(sheet, rows, where, writer, err);
    long long refused = 0;
    for (std::size_t index = 0; index < job.sections.size(); ++index) {
        const Section &section = job.sections[index];
        if (section.sheet != sheet.window.name)
            continue;
        if (!calculator.run(section, static_cast<long long>(index) + 1)) {
            ++refused;
            err << "roadcalc: " + where + ", section " + std::to_string(index + 1) +
                       (section.label.empty() ? "" : " (" + messageText(section.label) + ")") +
                       ": refused, left out of " + std::string(kTotal) + "\n";
        }
    }
    const bool finite = calculator.total();
    writer.flush();
    if (!finite)
        err << "roadcalc: " + std::string(kTotal) + ": " + std::string(kBeyondDoubleRange) + "\n";
    return refused == 0 && finite ? kExitDone : kExitRefused;
}

void writeTemplate(const CalculatorSheet &sheet, std::optional<bool> bom, std::ostream &out)
{
    CsvWriter writer(out);
    if (bom.value_or(true))
        writer.byteOrderMark();
    for (std::string_view box : sheet.fields)
        if (!sheet.window.find(box)->result)
            writer.field(columnName(sheet, box, true));
    writer.endRecord();
    for (std::string_view box : sheet.fields)
        if (const Control &control = *sheet.window.find(box); !control.result)
            writer.field(control.text);
    writer.endRecord();
    writer.flush();
}

} // namespace roadworks
