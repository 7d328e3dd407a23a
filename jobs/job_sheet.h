#pragma once

#include "jobs/job.h"
#include "jobs/summary.h"
#include "sheets/calculation_sheet.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roadworks {

// A table of the 汇总 as it is shown, printed and written as text: its title,
// its heads and its rows of texts; the sections it leaves out, each as a line
// "第 N 段 LABEL：REASON".
struct SummaryTable {
    std::string title;
    std::vector<std::string> heads;
    std::vector<std::vector<std::string>> rows;
    bool total = false; // the last row is 合计
    std::vector<std::string> leftOut;
};

// One sheet's sections under "桩号/部位" and the captions of its results with
// their units ("细粒式沥青（平方米）"), a row per section, the last row 合计;
// titled with the sheet's caption.
SummaryTable summaryTable(const SheetSummary &summary, std::string_view title);
// The items of the whole job, 项目 | 厚度（米） | 单位 | 工程量 | 段数, titled 全部项目.
SummaryTable itemsTable(const ItemSummary &summary);

// "3. K0+100 （道路工程量（无机非分隔带））": a section as a heading, numbered from
// 1, with its label and its sheet's caption (its sheet's name where this
// program does not know the sheet).
std::string sectionHeading(std::size_t index, const Section &section);

// One section's part of the job's calculation sheet.
struct JobSheetPart {
    std::string heading;    // sectionHeading
    CalculationSheet sheet; // as explain gives it; a sheet not known says so
    std::string refusal;    // why its Calculate was refused, or empty
};

// The job's calculation sheet (计算书), as data: a cover with the title and
// the header's lines (备注 only when there is one) and the lines to sign;
// the 汇总, a table for each sheet that has sections, then the items of the
// whole job; then a part for each section in the job's order.
struct JobSheet {
    std::string title;                                      // 工程量计算书
    std::vector<std::pair<std::string, std::string>> cover; // (工程名称, NAME) …
    std::string signatures;                                 // 编制 ____ 审核 ____ 日期 ____
    std::vector<SummaryTable> summaries;
    std::vector<JobSheetPart> parts;

    // The whole as plain text: the cover, "=== 汇总 ===" and its tables in
    // aligned columns, each part under "=== HEADING ===" as
    // CalculationSheet::text() gives it.
    std::string text() const;
};

// From the job's summary (summarize(job)) and one explain per section, each
// headed with `when`.
JobSheet jobSheet(const Job &job, const JobSummary &summary, std::string_view when);
JobSheet jobSheet(const Job &job, std::string_view when);

} // namespace roadworks
