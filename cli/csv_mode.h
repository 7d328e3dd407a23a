#pragma once

#include "cli/text_input.h"
#include "sheets/sheet.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace roadworks {

// What roadcalc SHEET --csv FILE is asked for besides the file.
struct CsvOptions {
    std::string path;      // "-": standard input
    bool strict = false;   // a column that names no field is an error, not a label
    bool total = false;    // a last row 合计 with the sum of every result column
    bool captions = false; // the output header names the fields by their captions
    bool partial = false;  // a cell read only in part is read as readnum reads it, not a refusal
    Encoding encoding = Encoding::Detect;
    std::optional<bool> bom; // none: a mark when the input had one or was GB18030
};

// roadcalc SHEET --csv FILE: one Calculate per row, streamed, so that a file
// of any length runs in constant memory. Returns the exit status; throws
// UsageError for a file that cannot be read or is not the sheet's CSV, after
// writing the rows before the fault.
int runCsv(const CalculatorSheet &sheet, const CsvOptions &options, std::istream &in, std::ostream &out,
           std::ostream &err);

// roadcalc SHEET --template: a header of the sheet's inputs in Tab order,
// named by their captions, and a row of their defaults, for a spreadsheet to
// fill in and copy down; with a byte-order mark unless bom is false, since
// Excel is where it goes.
void writeTemplate(const CalculatorSheet &sheet, std::optional<bool> bom, std::ostream &out);

} // namespace roadworks
