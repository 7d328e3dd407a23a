#pragma once

#include "sheets/sheet.h"

#include <ostream>
#include <string>

namespace roadworks {

// The three forms of the command, for help and for usage errors.
void writeUsage(std::ostream &out);

// Every calculator sheet with its window caption, a line each.
void writeSheetList(std::ostream &out);

// roadcalc --help: the usage, the sheets, and the rules of both modes.
void writeHelp(std::ostream &out);

// roadcalc SHEET --help: the sheet's text boxes in Tab order with their
// captions, units and default texts.
void writeSheetHelp(const CalculatorSheet &sheet, std::ostream &out);

// "cjsl, dl2, ...": the valid choices that a usage error names.
std::string sheetNames();
std::string fieldNames(const CalculatorSheet &sheet);

} // namespace roadworks
