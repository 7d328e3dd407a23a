#pragma once

#include "cli/text_input.h"
#include "jobs/job.h"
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
    std::string job;         // --job OUT.rwjob: the job file the rows that run are stored in; empty: none
};

// roadcalc SHEET --csv FILE: one Calculate per row, streamed, so that a file
// of any length runs in constant memory. Returns the exit status; throws
// UsageError for a file that cannot be read or is not the sheet's CSV, after
// writing the rows before the fault.
int runCsv(const CalculatorSheet &sheet, const CsvOptions &options, std::istream &in, std::ostream &out,
           std::ostream &err);

// roadcalc --job FILE --sheet SHEET: the job's sections of the sheet as
// --csv --total writes its rows, in the job's order, each labelled in a column
// of its own (label) and read as --partial reads them, as the window does;
// options.path names the job file in messages. A refused section is named
// on standard error and left out of 合计.
int runJobSheet(const CalculatorSheet &sheet, const Job &job, const CsvOptions &options, std::ostream &out,
                std::ostream &err);

// The job file at path; throws UsageError with the reader's refusal.
Job readJobFile(const std::string &path);

// roadcalc SHEET --template: a header of the sheet's inputs in Tab order,
// named by their captions, and a row of their defaults, for a spreadsheet to
// fill in and copy down; with a byte-order mark unless bom is false, since
// Excel is where it goes.
void writeTemplate(const CalculatorSheet &sheet, std::optional<bool> bom, std::ostream &out);

} // namespace roadworks
