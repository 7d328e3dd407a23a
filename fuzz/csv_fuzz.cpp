// roadcalc's CSV reader on any bytes, then the whole CSV mode of every sheet
// on the same bytes.
//
// The reader either throws CsvError or gives records of valid UTF-8; what it
// gives does not depend on a leading byte-order mark or on where its buffer
// happens to end, and what the writer makes of it reads back the same. The CSV
// mode exits 0, 2 or 3 and throws nothing; its output is CSV with the sheet's
// header, and each row is a Calculate that a second Calculate leaves as it is.

#include "cli/csv.h"
#include "cli/roadcalc.h"
#include "cli/utf8.h"
#include "fuzz/expect.h"
#include "sheets/catalog.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace roadworks;
using roadworks::fuzz::quoted;

struct Reading {
    std::vector<std::vector<std::string>> records;
    std::vector<long long> lines;
    bool failed = false;
    long long errorLine = 0;
    std::string error;

    bool operator==(const Reading &) const = default;
};

Reading readAll(const std::string &bytes)
{
    Reading reading;
    std::istringstream in(bytes);
    try {
        CsvReader reader(in);
        while (reader.next()) {
            const auto cells = reader.cells();
            reading.records.emplace_back(cells.begin(), cells.end());
            reading.lines.push_back(reader.line());
        }
    } catch (const CsvError &e) {
        reading.failed = true;
        reading.errorLine = e.line;
        reading.error = e.what;
    }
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

// The records of the body after a line that puts the buffer's end "into"
// bytes into the body: those of the whole input, one line further down.
void checkBufferEnd(const std::string &body, std::size_t into, const Reading &reading, const std::string &input)
{
    const std::string longLine = std::string(kBuffer - into - 1, 'x') + "\n";
    const Reading shifted = readAll(longLine + body);
    Reading expected = reading;
    expected.records.insert(expected.records.begin(), {longLine.substr(0, longLine.size() - 1)});
    expected.lines.insert(expected.lines.begin(), 0);
    for (long long &line : expected.lines)
        ++line;
    if (expected.failed)
        ++expected.errorLine;
    FUZZ_EXPECT(shifted == expected, quoted(input) + " read as\n" + describe(reading) + "and after a line of " +
                                         std::to_string(longLine.size()) + " bytes with the error at line " +
                                         std::to_string(shifted.errorLine) + ": " + shifted.error);
}

void checkReader(const std::string &input)
{
    const Reading reading = readAll(input);
    for (const auto &record : reading.records)
        for (const std::string &cell : record)
            FUZZ_EXPECT(validUtf8(cell), quoted(input) + " gave the cell " + quoted(cell));

    // The same records with a byte-order mark as without; a second mark would
    // be text.
    const std::string bom = "\xEF\xBB\xBF";
    const std::string body = input.starts_with(bom) ? input.substr(bom.size()) : input;
    if (!body.starts_with(bom)) {
        const std::string other = input.starts_with(bom) ? body : bom + input;
        FUZZ_EXPECT(readAll(other) == reading, quoted(input) + " read as\n" + describe(reading) + "and " +
                                                   quoted(other) + " as\n" + describe(readAll(other)));
    }

    // The same records after a long first line, with the buffer ending at a
    // place within the input that the input itself chooses. Reading that line
    // costs more than all the rest, so only one input in eight gets it.
    if (!body.empty() && static_cast<unsigned char>(body[0]) % 8 == 0) {
        std::size_t into = 0;
        for (std::size_t i = 1; i < body.size() && i < 4; ++i)
            into = into * 256 + static_cast<unsigned char>(body[i]);
        checkBufferEnd(body, into % (body.size() + 1), reading, input);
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

void checkCsvMode(const CalculatorSheet &sheet, const std::string &input)
{
    const std::vector<std::string> args{std::string(sheet.window.name), "--csv", "-"};
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runRoadcalc(args, in, out, err);
    const auto context = [&] {
        return std::string(sheet.window.name) + " --csv on " + quoted(input) + " exits " + std::to_string(status) +
               ", output " + quoted(out.str()) + ", errors " + quoted(err.str());
    };
    FUZZ_EXPECT(status == 0 || status == 2 || status == 3, context());
    FUZZ_EXPECT((status == 2) == !err.str().empty() || status == 3, context());
    if (status == 2)
        return;

    const Reading output = readAll(out.str());
    FUZZ_EXPECT(!output.failed && !output.records.empty(), context());
    std::vector<std::string> header;
    for (const std::string_view box : textBoxes(sheet))
        header.emplace_back(box);
    header.insert(header.end(), {"warn", "error"});
    FUZZ_EXPECT(output.records.front() == header, context());

    bool anyRefused = false;
    for (std::size_t row = 1; row < output.records.size(); ++row) {
        const auto &cells = output.records[row];
        FUZZ_EXPECT(cells.size() == header.size(), context());
        const std::string &warn = cells[header.size() - 2];
        const std::string &refusal = cells[header.size() - 1];
        FUZZ_EXPECT(warn == "yes" || warn == "no", context());
        anyRefused = anyRefused || !refusal.empty();

        Fields shown;
        for (std::size_t i = 0; i + 2 < header.size(); ++i)
            shown[header[i]] = cells[i];
        const Outcome again = calculate(sheet, shown);
        FUZZ_EXPECT(again.refusal == refusal &&
                        (refusal.empty() ? again.fields == shown && again.warn == (warn == "yes") : warn == "no"),
                    context() + "; row " + std::to_string(row) + " calculated again gives " + again.refusal);
    }
    FUZZ_EXPECT((status == 3) == anyRefused, context());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    checkReader(input);
    for (const CalculatorSheet *sheet : calculatorSheets())
        checkCsvMode(*sheet, input);
    return 0;
}
