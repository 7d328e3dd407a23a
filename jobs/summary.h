#pragma once

#include "jobs/job.h"

#include <cstddef>
#include <string>
#include <vector>

namespace roadworks {

// A section that a summary leaves out of every sum: its Calculate was refused,
// or its sheet is one this program does not know.
struct LeftOut {
    std::size_t section; // its place in the job, from 0
    std::string label;
    std::string reason;

    bool operator==(const LeftOut &) const = default;
};

// One sheet's sections as a table: a row per section, a column per result of
// the sheet in Tab order, and a last row 合计, each sum as roadcalc --total
// makes it (sheets/shown_sum.h); a sum beyond the double range is empty, and
// so is the 合计 of a result that never adds up (a level, an average: `adds`).
struct SheetSummary {
    struct Row {
        std::size_t section;
        std::string label;
        std::vector<std::string> results; // as shown, one per column

        bool operator==(const Row &) const = default;
    };
    std::vector<std::string> fields;   // the result fields' names ("xlslqsl")
    std::vector<std::string> captions; // what they are called, group and caption ("机动车道 细粒式沥青")
    std::vector<std::string> units;    // each one's unit ("平方米"), or empty
    std::vector<bool> adds;            // whether each adds up over sections
    std::vector<Row> rows;
    std::vector<std::string> total;
    std::vector<LeftOut> leftOut;

    bool operator==(const SheetSummary &) const = default;
};

SheetSummary sheetSummary(const Job &job, const CalculatorSheet &sheet);

// One quantity of the whole job: the same layer of the same thickness in the
// same unit, over every section of every sheet; a result that never adds up
// is no item. A result whose table row has
// a thickness (厚度) beside it is a layer of that thickness; another result
// is an item by its name and unit alone.
struct Item {
    std::string name;         // 项目 ("细粒式沥青")
    std::string thickness;    // 厚度（米）, as typed in its first section; empty for no layer
    std::string unit;         // 单位
    std::string quantity;     // 工程量: the sum as shown; empty beyond the double range
    std::size_t sections = 0; // 段数: the sections it adds up

    bool operator==(const Item &) const = default;
};

struct ItemSummary {
    std::vector<Item> items; // in the order they first appear
    std::vector<LeftOut> leftOut;

    bool operator==(const ItemSummary &) const = default;
};

ItemSummary itemSummary(const Job &job);

// Every summary of the job with one Calculate per section: what sheetSummary
// gives for each calculator sheet, in the catalog's order, and itemSummary,
// in about the time of itemSummary alone. What a window that shows them all
// calls.
struct JobSummary {
    std::vector<SheetSummary> sheets; // one per calculatorSheets() entry
    ItemSummary items;
};

JobSummary summarize(const Job &job);

} // namespace roadworks
