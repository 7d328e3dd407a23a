// roadcalc SHEET --csv FILE without the Calculate: the same reader and writer,
// the same columns out (every text box in Tab order, then warn and error),
// each row's texts as given or as the sheet's defaults. What roadcalc's rows
// per second are measured against.

#include "cli/csv.h"
#include "sheets/catalog.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using namespace roadworks;
    const CalculatorSheet *sheet = argc == 3 ? findSheet(argv[1]) : nullptr;
    std::ifstream file(argc == 3 ? argv[2] : "", std::ios::binary);
    if (!sheet || !file) {
        std::fputs("usage: csv_passthrough SHEET FILE\n", stderr);
        return 2;
    }
    std::ios::sync_with_stdio(false);

    const std::vector<std::string_view> boxes = textBoxes(*sheet);
    const Fields fresh = defaults(*sheet);
    std::vector<std::string> row;
    for (std::string_view box : boxes)
        row.push_back(fresh.find(box)->second);
    const std::vector<std::string> initial = row;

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
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i)
            if (columns[i] < row.size())
                row[columns[i]] = cells[i];
        for (const std::string &text : row)
            writer.field(text);
        writer.field("no");
        writer.field("");
        writer.endRecord();
    }
    writer.flush();
    return 0;
}
