#include "cli/csv_mode.h"

#include "cli/columns.h"
#include "cli/csv.h"
#include "cli/help.h"
#include "cli/usage_error.h"
#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/steps.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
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

std::string rows(long long count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }

// The header's columns bound to the sheet's slots, and one Calculate per row.
// The fields no column names keep their defaults from row to row.
class Rows
{
public:
    Rows(const CalculatorSheet &sheet, const CsvReader &header, const CsvOptions &options, std::string_view where,
         CsvWriter &writer, std::ostream &err)
        : m_sheet(sheet), m_where(where), m_writer(writer), m_given(defaults(sheet))
    {
        if (header.blank())
            throw UsageError{at(where, header.line()) + ": the header is empty; it names fields of " +
                             std::string(sheet.window.name) + ": " + fieldNames(sheet)};
        const Header bound = bindHeader(sheet, header.cells(), options.strict, at(where, header.line()));
        for (const Column &column : bound.columns)
            m_slots.push_back(column.kind == Column::Kind::Field ? std::optional<Slot>(column.box) : std::nullopt);
        m_labels = bound.labels;
        if (!m_labels.empty()) {
            std::string names;
            for (const std::size_t label : m_labels)
                names += (names.empty() ? "'" : ", '") + header.cells()[label] + "'";
            err << "roadcalc: " + at(where, header.line()) + ": passed through as labels, naming no field of " +
                       std::string(sheet.window.name) + " (--strict refuses them): " + names + "\n";
        }

        if (options.total) {
            m_total = true;
            m_ownLabel = m_labels.empty();
            for (std::string_view box : sheet.fields)
                m_result.push_back(sheet.window.find(box)->result);
            m_sums.resize(sheet.fields.size());
        }

        if (options.bom.value_or(header.input().byteOrderMark() || header.input().encoding() == Encoding::Gb18030))
            m_writer.byteOrderMark();
        if (m_ownLabel)
            m_writer.field(kLabel);
        for (const std::size_t label : m_labels)
            m_writer.field(header.cells()[label]);
        for (std::string_view box : sheet.fields)
            m_writer.field(columnName(sheet, box, options.captions));
        m_writer.field(kWarn);
        m_writer.field(kError);
        m_writer.endRecord();
    }

    // False when the Calculate was refused.
    bool run(std::span<const std::string> cells, long long line)
    {
        if (cells.size() != m_slots.size())
            throw UsageError{at(m_where, line) + ": " + std::to_string(cells.size()) +
                             (cells.size() == 1 ? " cell" : " cells") + ", but the header has " +
                             std::to_string(m_slots.size())};
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (m_slots[i])
                m_given[*m_slots[i]].assign(cells[i]);

        const Outcome outcome = calculate(m_sheet, m_given);
        if (m_ownLabel)
            m_writer.field("");
        for (const std::size_t label : m_labels)
            m_writer.field(cells[label]);
        for (const std::string &text : outcome.texts)
            m_writer.field(text);
        m_writer.field(outcome.warn ? "yes" : "no");
        m_writer.field(outcome.refusal);
        m_writer.endRecord();
        if (m_total && !outcome.refused())
            for (Slot slot = 0; slot < outcome.texts.size(); ++slot)
                if (m_result[slot])
                    m_sums[slot] += readnum(outcome.texts[slot]);
        return !outcome.refused();
    }

    // --total: the last row, with the sums of the rows that ran. False when a
    // sum is beyond the double range: its cell stays empty, and error says so.
    bool total()
    {
        for (std::size_t k = 0; k < m_labels.size() + (m_ownLabel ? 1 : 0); ++k)
            m_writer.field(k == 0 ? kTotal : "");
        bool finite = true;
        for (Slot slot = 0; slot < m_sums.size(); ++slot) {
            const bool shown = m_result[slot] && std::isfinite(m_sums[slot]);
            finite = finite && (shown || !m_result[slot]);
            m_writer.field(shown ? shownum(m_sums[slot]) : std::string());
        }
        m_writer.field("");
        m_writer.field(finite ? std::string_view() : kBeyondDoubleRange);
        m_writer.endRecord();
        return finite;
    }

private:
    const CalculatorSheet &m_sheet;
    std::string m_where;
    CsvWriter &m_writer;
    Texts m_given;                            // one row's texts, read into their slots
    std::vector<std::optional<Slot>> m_slots; // per column; none for a label or a column set aside
    std::vector<std::size_t> m_labels;        // the label columns, in input order

    bool m_total = false;
    bool m_ownLabel = false;    // a label column of our own, for 合计
    std::vector<bool> m_result; // per slot: whether Calculate writes it
    std::vector<double> m_sums; // per slot: the sum of its results so far
};

} // namespace

int runCsv(const CalculatorSheet &sheet, const CsvOptions &options, std::istream &in, std::ostream &out,
           std::ostream &err)
{
    std::ifstream file;
    std::istream *source = &in;
    std::string where = "standard input";
    if (options.path != "-") {
        where = options.path;
        errno = 0;
        file.open(where, std::ios::binary);
        if (!file)
            throw UsageError{"cannot read " + where + reason()};
        source = &file;
    }

    // When a later line stops the run, the writer's destructor still hands on
    // the rows done, before the message.
    CsvWriter writer(out);
    long long rowCount = 0;
    long long refused = 0;
    bool totalRefused = false;
    try {
        CsvReader reader(*source, options.encoding);
        if (reader.input().detected() && reader.input().encoding() == Encoding::Gb18030)
            err << "roadcalc: " + at(where, reader.input().notUtf8Line()) +
                       ": not UTF-8, so the whole file is read as GB18030 (--encoding chooses)\n";
        if (!reader.next())
            throw UsageError{where + " is empty; its first line must name fields of " + std::string(sheet.window.name) +
                             ": " + fieldNames(sheet)};
        Rows calculator(sheet, reader, options, where, writer, err);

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

void writeTemplate(const CalculatorSheet &sheet, std::optional<bool> bom, std::ostream &out)
{
    CsvWriter writer(out);
    if (bom.value_or(true))
        writer.byteOrderMark();
    for (std::string_view box : sheet.fields)
        if (!sheet.window.find(box)->result)
            writer.field(columnName(sheet, box, true));
    writer.endRecord();
}

} // namespace roadworks
