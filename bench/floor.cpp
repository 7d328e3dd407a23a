// The floor of roadcalc SHEET --csv FILE: the same reader and writer and the
// same columns out, and per row exactly as many std::from_chars calls as the
// sheet's Calculate makes readnum calls, and as many std::to_chars calls
// (general, 15 digits) as it makes shownum and showpattern calls, each on the
// row's texts and into its result columns. No program that converts these
// numbers can do less; roadcalc's time is measured against it.

#include "cli/csv.h"
#include "sheets/catalog.h"
#include "sheets/record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace {

// Per Calculate: the fields read (through readnum) and the results written
// (through shownum or showpattern; copies are neither), as a recorded
// Calculate of a number in every text box counts them.
struct Work {
    int reads;
    int writes;
};

Work workOf(const roadworks::CalculatorSheet &sheet)
{
    using namespace roadworks;
    Texts numbered = defaults(sheet);
    int k = 1;
    for (std::string &text : numbered)
        text = std::to_string(k++) + ".25";
    Record record(sheet.window);
    if (calculate(sheet, numbered, &record).refused()) {
        std::fprintf(stderr, "floor: %s refuses a number in every text box\n", std::string(sheet.window.name).c_str());
        std::exit(2);
    }
    return {record.numbersRead, record.numbersWritten};
}

} // namespace

int main(int argc, char **argv)
{
    using namespace roadworks;
    const CalculatorSheet *sheet = argc == 3 ? findSheet(argv[1]) : nullptr;
    std::ifstream file(argc == 3 ? argv[2] : "", std::ios::binary);
    if (!sheet || !file) {
        std::fputs("usage: floor SHEET FILE\n", stderr);
        return 2;
    }
    std::ios::sync_with_stdio(false);
    const Work work = workOf(*sheet);

    const std::span<const std::string_view> boxes = sheet->fields;
    const Texts initial = defaults(*sheet);
    std::vector<std::size_t> results;
    for (std::size_t slot = 0; slot < boxes.size(); ++slot)
        if (sheet->window.find(boxes[slot])->result)
            results.push_back(slot);
    Texts row = initial;

    CsvReader reader(file);
    CsvWriter writer(std::cout);
    std::vector<std::size_t> columns; // the text box each column fills
    if (!reader.next())
        return 0;
    for (const std::string &name : reader.cells())
        columns.push_back(std::size_t(std::find(boxes.begin(), boxes.end(), name) - boxes.begin()));
    for (std::string_view box : boxes)
        writer.field(box);
    writer.field("warn");
    writer.field("error");
    writer.endRecord();

    while (reader.next()) {
        row = initial;
        const auto cells = reader.cells();
        std::vector<std::size_t> given;
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i)
            if (columns[i] < row.size()) {
                row[columns[i]] = cells[i];
                given.push_back(columns[i]);
            }
        double sum = 0;
        for (int i = 0; i < work.reads && !given.empty(); ++i) {
            const std::string &text = row[given[std::size_t(i) % given.size()]];
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            sum += value;
        }
        char buffer[32];
        for (int i = 0; i < work.writes; ++i) {
            const char *end =
                std::to_chars(buffer, buffer + sizeof buffer, sum + i, std::chars_format::general, 15).ptr;
            row[results[std::size_t(i) % results.size()]].assign(buffer, std::size_t(end - buffer));
        }
        for (const std::string &text : row)
            writer.field(text);
        writer.field("no");
        writer.field("");
        writer.endRecord();
    }
    writer.flush();
    return 0;
}
