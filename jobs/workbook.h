#pragma once

#include "jobs/job.h"
#include "sheets/calculation_sheet.h"

#include <ctime>
#include <string>
#include <vector>

namespace roadworks {

// When a workbook is made: its document's creation time and the time its
// calculation sheets (计算书) are headed with.
struct WorkbookTime {
    std::time_t created = 0;
    std::string when; // "2026-12-21 13:10:25"
};

// Now, in local time, as a window or roadcalc writes a workbook.
WorkbookTime workbookTimeNow();

// The job as an .xlsx workbook at path (UTF-8): 汇总, the items of the whole
// job; a sheet for each calculator sheet that has sections, named by its
// window's caption, a row per section (its label, then every field in Tab
// order) under two rows of captions and units, and a last row 合计 of SUM
// formulas that carry the summary's sums; 计算书, each section's calculation
// sheet under its label. A text that readnum reads entirely is a number cell,
// any other text a text cell. Written atomically, as a job file is. Returns
// empty, or "无法写入文件：PATH（REASON）" with nothing written at path.
std::string writeWorkbook(const Job &job, const std::string &path, const WorkbookTime &time = workbookTimeNow());

// A worksheet's name as Excel takes it: at most 31 characters, none of
// []:*?/\, no apostrophe at either end, never empty; `taken` are the names
// the workbook has already (the name gets " (2)" and on when it clashes).
std::string worksheetName(std::string_view caption, const std::vector<std::string> &taken);

// The rows a section's calculation sheet takes in the workbook's 计算书, each
// a row of cells: each line of its heading in a cell of its own, then the
// table, 序号 | 项目 | 计算式 | 工程量 | 单位 (计算式 the formula in captions and,
// on a second line of the cell, in numbers), then each line of its closing.
std::vector<std::vector<std::string>> calculationRows(const CalculationSheet &sheet);

} // namespace roadworks
