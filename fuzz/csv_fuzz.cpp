// roadcalc's CSV reader on any bytes, read as UTF-8, as GB18030 and as
// detected, then the whole CSV mode of every sheet on the same bytes.
//
// The reader either throws CsvError or gives records of valid UTF-8; what it
// gives does not depend on a leading byte-order mark or on where its buffer
// happens to end, and what the writer makes of it reads back the same. A UTF-8
// text converted to GB18030 reads as the same records; detection reads what
// one of the two readings gives. The CSV mode exits 0, 2 or 3 and throws
// nothing; its output is CSV with the labels, the sheet's header, warn and
// error; each row is a Calculate that a second Calculate leaves as it is, with
// the labels as they were, or a row refused with the messages of the cells
// that Calculate reads only in part; the output read again gives itself; and
// --total's last row holds the sums of the rows that ran.

#include "cli/csv.h"
#include "cli/message_text.h"
#include "cli/roadcalc.h"
#include "fuzz/expect.h"
#include "fuzz/gb18030_reference.h"
#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/catalog.h"
#include "sheets/input_notes.h"
#include "sheets/shown_sum.h"
#include "sheets/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using namespace roadworks;
using roadworks::fuzz::inGb18030;
using roadworks::fuzz::quoted;

struct Reading {
    std::vector<std::vector<std::string>> records;
    std::vector<long long> lines;
    bool failed = false;
    long long errorLine = 0;
    std::string error;
    char separator = 0; // as the first line chose it

    bool operator==(const Reading &) const = default;
};

Reading readAll(const std::string &bytes, Encoding encoding = Encoding::Utf8,
                std::size_t window = TextInput::kDetectWindow)
{
    Reading reading;
    std::istringstream in(bytes);
    std::optional<CsvReader> reader;
    try {
        reader.emplace(in, encoding, window);
        while (reader->next()) {
            const auto cells = reader->cells();
            reading.records.emplace_back(cells.begin(), cells.end());
            reading.lines.push_back(reader->line());
        }
    } catch (const CsvError &e) {
        reading.failed = true;
        reading.errorLine = e.line;
        reading.error = e.what;
    }
    reading.separator = reader ? reader->separator() : 0;
    return reading;
}

std::string describe(const Reading &reading)
{
    std::string text;
    for (std::size_t i = 0; i < reading.records.size(); ++i) {
        text += "  line " + std::to_string(reading.lines[i]) + ":";
        for (const std::string &cell : reading.records[i])
            text += " " + quoted(cell);
        text += "\n";
    }
    if (reading.failed)
        text += "  error at line " + std::to_string(reading.errorLine) + ": " + reading.error + "\n";
    return text;
}

// The reader's buffer holds 64 KiB; a line this long before the input puts the
// buffer's end inside the input.
constexpr std::size_t kBuffer = std::size_t{1} << 16;

// The records of the body after lines that put the buffer's end "into"
// bytes into the body: those of the whole input, two lines further down.
void checkBufferEnd(const std::string &body, std::size_t into, const Reading &reading, const std::string &input,
                    Encoding encoding)
{
    // The first line chooses the separator: a short one chooses the one the
    // body's first line chose. The long line after it is read once; were it
    // the first, the reader would read it twice, ahead for its separator and
    // then as cells, and that reading costs more than all the rest. The
    // buffer ends at the same place in the body either way.
    const bool tabs = reading.separator == '\t';
    const std::string first = tabs ? "x\tx\n" : "x\n";
    if (kBuffer - into < first.size() + 1)
        return;
    const std::string longCell(kBuffer - into - first.size() - 1, 'x');
    const std::string lines = first + longCell + "\n";
    const Reading shifted = readAll(lines + body, encoding);
    Reading expected = reading;
    expected.records.insert(expected.records.begin(),
                            {tabs ? std::vector<std::string>{"x", "x"} : std::vector<std::string>{"x"},
                             std::vector<std::string>{longCell}});
    expected.lines.insert(expected.lines.begin(), {-1, 0});
    for (long long &line : expected.lines)
        line += 2;
    if (expected.failed)
        expected.errorLine += 2;
    FUZZ_EXPECT(shifted == expected, quoted(input) + " read as\n" + describe(reading) + "and after lines of " +
                                         std::to_string(lines.size()) + " bytes with the error at line " +
                                         std::to_string(shifted.errorLine) + ": " + shifted.error);
}

// reading: the input read in that encoding.
void checkReader(const std::string &input, const Reading &reading, Encoding encoding, const std::string &bom)
{
    for (const auto &record : reading.records)
        for (const std::string &cell : record)
            FUZZ_EXPECT(validUtf8(cell), quoted(input) + " gave the cell " + quoted(cell));

    // The same records with a byte-order mark as without, and read a few
    // bytes at a time, so that reads end all through the text, in a window
    // that the input's last byte chooses: both in one reading. A second mark
    // would be text, and so would a UTF-16 mark after it, so such an input
    // is read as it is.
    const std::string body = input.starts_with(bom) ? input.substr(bom.size()) : input;
    const bool utf16 = body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF");
    const std::string other = body.starts_with(bom) || utf16 ? input : input.starts_with(bom) ? body : bom + input;
    const std::size_t window =
        TextInput::kMinWindow + (input.empty() ? 0 : static_cast<unsigned char>(input.back()) % 61);
    const Reading pieces = readAll(other, encoding, window);
    FUZZ_EXPECT(pieces == reading, quoted(input) + " read as\n" + describe(reading) + "and " + quoted(other) +
                                       " in windows of " + std::to_string(window) + " bytes as\n" + describe(pieces));

    // The same records after a long first line, with the program's own
    // window ending at a place within the input that the input itself
    // chooses. Reading that line costs more than all the rest, so only one
    // input in 32 gets it.
    if (!body.empty() && static_cast<unsigned char>(body[0]) % 32 == 0) {
        std::size_t into = 0;
        for (std::size_t i = 1; i < body.size() && i < 4; ++i)
            into = into * 256 + static_cast<unsigned char>(body[i]);
        checkBufferEnd(body, into % (body.size() + 1), reading, input, encoding);
    }

    if (reading.failed)
        return;
    std::ostringstream written;
    {
        // A header first, as roadcalc writes: a first cell that began with a
        // byte-order mark would be taken for one by any reader.
        CsvWriter writer(written);
        writer.field("header");
        writer.endRecord();
        for (const auto &record : reading.records) {
            for (const std::string &cell : record)
                writer.field(cell);
            writer.endRecord();
        }
    }
    Reading again = readAll(written.str());
    if (!again.records.empty())
        again.records.erase(again.records.begin());
    FUZZ_EXPECT(!again.failed && again.records == reading.records, quoted(input) + " read as\n" + describe(reading) +
                                                                       "written as " + quoted(written.str()) +
                                                                       " and read again as\n" + describe(again));
}

// Detection reads what UTF-8 or GB18030 gives: GB18030 when the input is not
// UTF-8, UTF-8 when it says so with its mark or is ASCII, and either where it
// is valid both ways; a UTF-8 text in GB18030 reads as the same records.
bool sameRecords(const Reading &a, const Reading &b)
{
    return a.records == b.records && a.lines == b.lines && a.failed == b.failed && a.errorLine == b.errorLine;
}

void checkEncodings(const std::string &input, const Reading &asUtf8, const Reading &asGb18030)
{
    const bool utf8 = validUtf8(input) || input.starts_with("\xEF\xBB\xBF");
    const bool ascii = std::all_of(input.begin(), input.end(), [](char c) { return (c & 0x80) == 0; });
    const Reading detected = readAll(input, Encoding::Detect);
    const bool either = utf8 && !ascii && !input.starts_with("\xEF\xBB\xBF");
    FUZZ_EXPECT(sameRecords(detected, utf8 ? asUtf8 : asGb18030) || (either && sameRecords(detected, asGb18030)),
                quoted(input) + " read as " + (utf8 ? "UTF-8" : "GB18030") + "\n" +
                    describe(utf8 ? asUtf8 : asGb18030) + "and as detected\n" + describe(detected));
    if (!validUtf8(input))
        return;
    const std::optional<std::string> gb = inGb18030(input);
    if (!gb)
        return;
    const Reading gbReading = readAll(*gb, Encoding::Gb18030);
    FUZZ_EXPECT(gbReading == asUtf8, quoted(input) + " read as\n" + describe(asUtf8) + "and in GB18030, " +
                                         quoted(*gb) + ", as\n" + describe(gbReading));
}

struct Run {
    int status = 0;
    std::string out;
    std::string err;
};

Run roadcalcOn(const std::vector<std::string> &args, const std::string &input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runRoadcalc(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Each sheet's rule of notes, worked out once: it depends on the sheet alone.
const InputNotes &notesOf(const CalculatorSheet &sheet)
{
    static const std::vector<InputNotes> all = [] {
        std::vector<InputNotes> notes;
        for (const CalculatorSheet *each : calculatorSheets())
            notes.emplace_back(*each);
        return notes;
    }();
    const std::span<const CalculatorSheet *const> sheets = calculatorSheets();
    const auto found = std::find(sheets.begin(), sheets.end(), &sheet);
    FUZZ_EXPECT(found != sheets.end(), std::string(sheet.window.name) + " is no sheet of the catalog");
    return all[static_cast<std::size_t>(found - sheets.begin())];
}

// Each sheet's text-box names, to look a header cell up in at once.
const std::unordered_set<std::string_view> &boxNames(const CalculatorSheet &sheet)
{
    static std::map<const CalculatorSheet *, std::unordered_set<std::string_view>> all;
    auto [entry, added] = all.try_emplace(&sheet);
    if (added)
        entry->second.insert(sheet.fields.begin(), sheet.fields.end());
    return entry->second;
}

void checkCsvMode(const CalculatorSheet &sheet, const std::string &input, bool total)
{
    std::vector<std::string> args{std::string(sheet.window.name), "--csv", "-"};
    if (total)
        args.emplace_back("--total");
    const Run run = roadcalcOn(args, input);
    const auto context = [&] {
        return std::string(sheet.window.name) + (total ? " --total" : "") + " --csv on " + quoted(input) + " exits " +
               std::to_string(run.status) + ", output " + quoted(run.out) + ", errors " + quoted(run.err);
    };
    FUZZ_EXPECT(run.status == 0 || run.status == 2 || run.status == 3, context());
    FUZZ_EXPECT(run.status != 2 || !run.err.empty(), context());
    if (run.status == 2)
        return;

    // The labels, then the sheet's text boxes, warn and error.
    const Reading output = readAll(run.out);
    FUZZ_EXPECT(!output.failed && output.records.size() >= (total ? 2u : 1u), context());
    const std::span<const std::string_view> boxes = sheet.fields;
    const std::vector<std::string> &header = output.records.front();
    FUZZ_EXPECT(header.size() >= boxes.size() + 2 && header[header.size() - 2] == "warn" && header.back() == "error",
                context());
    const std::size_t labels = header.size() - boxes.size() - 2;
    FUZZ_EXPECT(!total || labels > 0, context());
    for (std::size_t i = 0; i < header.size() - 2; ++i) {
        const bool box = boxNames(sheet).contains(header[i]);
        FUZZ_EXPECT(i < labels ? !box && header[i] != "warn" && header[i] != "error" : header[i] == boxes[i - labels],
                    context() + "; header cell " + std::to_string(i));
    }

    const InputNotes &notes = notesOf(sheet);
    bool anyRefused = false;
    std::vector<ShownSum> sums(boxes.size()); // the one rule of every 合计: exact, tested on its own
    std::map<Texts, std::pair<std::string, std::string>> checkedRows; // the fields of a row: its warn and error
    const std::size_t rows = output.records.size() - (total ? 1 : 0);
    for (std::size_t row = 1; row < rows; ++row) {
        const auto &cells = output.records[row];
        FUZZ_EXPECT(cells.size() == header.size(), context());
        const std::string &warn = cells[header.size() - 2];
        const std::string &refusal = cells[header.size() - 1];
        FUZZ_EXPECT(warn == "yes" || warn == "no", context());
        anyRefused = anyRefused || !refusal.empty();
        for (std::size_t i = 0; i < boxes.size() && refusal.empty(); ++i)
            sums[i].add(cells[labels + i]);

        const Texts shown(cells.begin() + static_cast<std::ptrdiff_t>(labels),
                          cells.begin() + static_cast<std::ptrdiff_t>(labels + boxes.size()));
        // Rows with the same field texts (most often the defaults, with other
        // labels) have one answer: it is worked out and checked once.
        if (const auto seen = checkedRows.find(shown); seen != checkedRows.end()) {
            FUZZ_EXPECT((seen->second == std::pair{warn, refusal}),
                        context() + "; row " + std::to_string(row) + " differs from an earlier row of the same fields");
            continue;
        }
        checkedRows.emplace(shown, std::pair{warn, refusal});
        const Outcome again = calculate(sheet, shown);
        // A cell read only in part refuses the row, which keeps its texts.
        std::string partlyRead;
        for (const InputNote &note : notes.of(shown, again.read))
            if (note.partlyRead)
                partlyRead += (partlyRead.empty() ? "" : "；") + noteMessage(notes, shown, note);
        const std::string expected = partlyRead.empty() ? again.refusal : partlyRead;
        FUZZ_EXPECT(expected == refusal &&
                        (refusal.empty() ? again.texts == shown && again.warn == (warn == "yes") : warn == "no"),
                    context() + "; row " + std::to_string(row) + " calculated again gives " + expected);
    }

    if (!total) {
        FUZZ_EXPECT((run.status == 3) == anyRefused, context());
        const Run again = roadcalcOn(args, run.out);
        FUZZ_EXPECT(again.status == run.status && again.out == run.out,
                    context() + "; read again it exits " + std::to_string(again.status) + ", output " +
                        quoted(again.out) + ", errors " + quoted(again.err));
        return;
    }
    // 合计 in the first label column, the sums in the result columns, and
    // nothing else; a sum beyond the double range refuses the total.
    const auto &last = output.records.back();
    FUZZ_EXPECT(last.size() == header.size(), context());
    bool finite = true;
    for (std::size_t i = 0; i < labels; ++i)
        FUZZ_EXPECT(last[i] == (i == 0 ? "合计" : ""), context());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // A level or an average has no 合计, nor has an input.
        const bool adds = addsUp(*sheet.window.find(boxes[i]));
        finite = finite && (!adds || sums[i].finite());
        FUZZ_EXPECT(last[labels + i] == (adds && sums[i].finite() ? sums[i].shown() : ""),
                    context() + "; the total of " + std::string(boxes[i]) + " is not " + sums[i].shown());
    }
    FUZZ_EXPECT(last[header.size() - 2].empty() && last.back().empty() == finite, context());
    FUZZ_EXPECT((run.status == 3) == (anyRefused || !finite), context());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const Reading asUtf8 = readAll(input, Encoding::Utf8);
    const Reading asGb18030 = readAll(input, Encoding::Gb18030);
    checkReader(input, asUtf8, Encoding::Utf8, "\xEF\xBB\xBF");
    checkReader(input, asGb18030, Encoding::Gb18030, "\x84\x31\x95\x33");
    checkEncodings(input, asUtf8, asGb18030);
    // Every sheet's CSV mode reads every input; one input in two also asks
    // for the total.
    const bool total = size > 0 && (data[size - 1] & 1) != 0;
    for (const CalculatorSheet *sheet : calculatorSheets())
        checkCsvMode(*sheet, input, total);
    return 0;
}
