#include "cli/csv_mode.h"

#include "cli/csv.h"
#include "cli/help.h"
#include "cli/usage_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace roadworks {
namespace {

// The columns that our own output adds to the fields; an input that has them
// was most likely written by roadcalc, so they are read and set aside.
constexpr std::string_view kWarn = "warn";
constexpr std::string_view kError = "error";

std::string at(std::string_view where, long long line) { return std::string(where) + ", line " + std::to_string(line); }

std::string reason() { return errno == 0 ? std::string() : std::string(": ") + std::strerror(errno); }

// The header's columns bound to the sheet's fields, and one Calculate per row.
// The given texts and the outcome live in one mapping each for the whole run,
// so a row only overwrites strings whose storage is already there.
class Rows
{
public:
    Rows(const CalculatorSheet &sheet, const CsvReader &header, std::string_view where, CsvWriter &writer)
        : m_sheet(sheet), m_boxes(textBoxes(sheet)), m_where(where), m_writer(writer)
    {
        if (header.blank())
            throw UsageError{at(where, header.line()) + ": the header is empty; it names fields of " +
                             std::string(sheet.window.name) + ": " + fieldNames(sheet)};
        std::vector<std::string_view> seen;
        for (const std::string &name : header.cells()) {
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                throw UsageError{at(where, header.line()) + ": the header names '" + name + "' twice"};
            seen.push_back(name);
            if (std::find(m_boxes.begin(), m_boxes.end(), name) != m_boxes.end())
                m_slots.push_back(&m_given[name]);
            else if (name == kWarn || name == kError)
                m_slots.push_back(nullptr);
            else
                throw UsageError{at(where, header.line()) + ": " + std::string(sheet.window.name) + " has no field '" +
                                 name + "'; its fields are " + fieldNames(sheet)};
        }

        for (std::size_t place = 0; place < m_boxes.size(); ++place)
            m_byName.push_back({m_boxes[place], place});
        std::sort(m_byName.begin(), m_byName.end(), [](const Box &a, const Box &b) { return a.name < b.name; });
        m_texts.resize(m_boxes.size());

        for (std::string_view box : m_boxes)
            m_writer.field(box);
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
                m_slots[i]->assign(cells[i]);

        calculate(m_sheet, m_given, m_outcome);
        const Outcome &outcome = m_outcome;
        // The outcome holds the fields in name order: one pass beside the
        // boxes in name order puts each text at its place in the Tab order.
        std::fill(m_texts.begin(), m_texts.end(), std::string_view());
        auto box = m_byName.begin();
        for (const auto &[name, text] : outcome.fields) {
            while (box != m_byName.end() && box->name < name)
                ++box;
            if (box != m_byName.end() && box->name == name)
                m_texts[box->place] = text;
        }
        for (std::string_view text : m_texts)
            m_writer.field(text);
        m_writer.field(outcome.warn ? "yes" : "no");
        m_writer.field(outcome.refusal);
        m_writer.endRecord();
        return !outcome.refused();
    }

private:
    const CalculatorSheet &m_sheet;
    std::vector<std::string_view> m_boxes;
    std::string m_where;
    CsvWriter &m_writer;
    Fields m_given;
    std::vector<std::string *> m_slots; // per column; null for a column set aside
    Outcome m_outcome;                  // kept from row to row, for its storage

    // Each text box and its place in the Tab order, sorted by name.
    struct Box {
        std::string_view name;
        std::size_t place;
    };
    std::vector<Box> m_byName;
    std::vector<std::string_view> m_texts; // one row's output, in Tab order
};

} // namespace

int runCsv(const CalculatorSheet &sheet, std::string_view path, std::istream &in, std::ostream &out, std::ostream &err)
{
    std::ifstream file;
    std::istream *source = &in;
    std::string where = "standard input";
    if (path != "-") {
        where = path;
        errno = 0;
        file.open(where, std::ios::binary);
        if (!file)
            throw UsageError{"cannot read " + where + reason()};
        source = &file;
    }

    // When a later line stops the run, the writer's destructor still hands on
    // the rows done, before the message.
    CsvWriter writer(out);
    long long rows = 0;
    long long refused = 0;
    try {
        CsvReader reader(*source);
        if (!reader.next())
            throw UsageError{where + " is empty; its first line must name fields of " + std::string(sheet.window.name) +
                             ": " + fieldNames(sheet)};
        Rows calculator(sheet, reader, where, writer);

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
            for (long long k = 0; k < emptyLines; ++k, ++rows)
                refused += calculator.run(kEmptyLine, firstEmptyLine + k) ? 0 : 1;
            emptyLines = 0;
            refused += calculator.run(reader.cells(), reader.line()) ? 0 : 1;
            ++rows;
        }
    } catch (const CsvError &e) {
        if (e.readFailure)
            throw UsageError{"cannot read " + (e.line == 1 ? where : at(where, e.line)) + ": " + e.what};
        throw UsageError{at(where, e.line) + ": " + e.what};
    }
    writer.flush();

    if (refused == 0)
        return kExitDone;
    err << "roadcalc: " + std::to_string(refused) + " of " + std::to_string(rows) +
               " rows refused; the error column gives each message\n";
    return kExitRefused;
}

} // namespace roadworks
