#pragma once

#include "sheets/design.h"
#include "sheets/term.h"

#include <string>
#include <vector>

namespace roadworks {

// A field that a Calculate read as the user left it.
struct RecordedInput {
    std::string field;
    std::string text;
    double value = 0;
};

// What the steps of one Calculate did, as they did it, for the calculation
// sheet (计算书). Only a Calculate that is asked to record fills one.
struct Record {
    explicit Record(const WindowDesign &window) : design(window) {}

    const WindowDesign &design;
    std::vector<RecordedInput> inputs; // in the order first read
    std::vector<std::string> written;  // the fields the steps wrote
    std::vector<std::string> lines;    // one per result, and per whole number
    std::vector<std::string> checked;  // the names of the results the negative warning tests
    Formulas formulas;                 // the terms' formulas
    // How many numbers the steps read from fields (readnum) and wrote into
    // them (shownum or showpattern; a copy is neither): the work of a
    // Calculate, the same whether it records or not.
    int numbersRead = 0;
    int numbersWritten = 0;

    bool wrote(std::string_view field) const;
    void noteInput(std::string_view field, const std::string &text, double value);
};

} // namespace roadworks
