#pragma once

#include "sheets/sheet.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roadworks {

// What a reader found in a job file and does not know (a key of a newer
// program, say): each key with its value as compact JSON text, in the order
// of the file, written back as it was.
using UnknownKeys = std::vector<std::pair<std::string, std::string>>;

// A job's header, the lines of a 计算书's cover.
struct JobHeader {
    std::string name;     // 工程名称
    std::string number;   // 工程编号
    std::string preparer; // 编制人
    std::string checker;  // 审核人
    std::string date;     // 编制日期, as typed ("2026-12-21")
    std::string note;     // 备注
    UnknownKeys unknown;

    bool operator==(const JobHeader &) const = default;
};

// One section of the road: a calculator sheet, the 桩号 or 部位 it stands
// for, and its inputs' texts exactly as typed, by field name. Results are
// never kept: they are worked out by calculate when they are needed.
struct Section {
    std::string sheet; // a calculator sheet's window name ("cjsl"), or one this program does not know
    std::string label;
    std::map<std::string, std::string> texts; // field name -> text; any name a reader found is kept
    UnknownKeys unknown;

    bool operator==(const Section &) const = default;
};

struct Job {
    JobHeader header;
    std::vector<Section> sections;
    UnknownKeys unknown;

    bool operator==(const Job &) const = default;
};

// The section's calculator sheet, or null for a sheet this program does not
// know (such a section is kept, but takes part in no calculation).
const CalculatorSheet *sheetOf(const Section &section);

// The full texts of the section's sheet, in Tab order: each input's text as
// the section gives it, the window's default for an input it leaves out and
// for every result. None for a sheet this program does not know.
std::optional<Texts> texts(const Section &section);

// Whether the calculator sheet (one of the catalog's) has an input of that
// name: a text box that a Calculate never writes.
bool isInput(const CalculatorSheet &sheet, std::string_view name);

// A section of the sheet holding the texts of every input of the window's
// texts (results are left out).
Section sectionOf(const CalculatorSheet &sheet, std::string_view label, const Texts &texts);

} // namespace roadworks
