// Writes a CSV of ROWS road sections for SHEET to standard output: a column
// for every input of the sheet (the text boxes that a Calculate never writes),
// each cell a quantity as an estimator types it. Seeded, so every run of the
// benchmarks reads the same file.

#include "sheets/catalog.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using namespace roadworks;
    const CalculatorSheet *sheet = argc == 3 ? findSheet(argv[1]) : nullptr;
    if (!sheet) {
        std::fputs("usage: make_rows SHEET ROWS\n", stderr);
        return 2;
    }
    const long rows = std::atol(argv[2]);

    // The inputs are what a Calculate leaves alone when every text box holds
    // a number of its own.
    Texts numbered = defaults(*sheet);
    int k = 1;
    for (std::string &text : numbered)
        text = std::to_string(k++) + ".25";
    const Outcome outcome = calculate(*sheet, numbered);
    std::vector<std::string> inputs;
    std::vector<bool> thickness; // a layer thickness or a line width: its default is a number
    const Texts fresh = defaults(*sheet);
    for (Slot slot = 0; slot < numbered.size(); ++slot)
        if (outcome.texts[slot] == numbered[slot]) {
            inputs.emplace_back(sheet->fields[slot]);
            thickness.push_back(!fresh[slot].empty());
        }

    // Quantities up to 3000 keep cjsl's whole numbers within their range.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> cents(0, 300000);
    std::uniform_int_distribution<int> millimetres(5, 400);
    std::string out;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        out += (i ? "," : "") + inputs[i];
    out += '\n';
    char cell[32];
    for (long r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (i)
                out += ',';
            if (thickness[i]) {
                const int mm = millimetres(random);
                std::snprintf(cell, sizeof cell, "0.%03d", mm);
            } else {
                const int c = cents(random);
                std::snprintf(cell, sizeof cell, "%d.%02d", c / 100, c % 100);
            }
            out += cell;
        }
        out += '\n';
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
