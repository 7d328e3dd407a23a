#pragma once

#include "jobs/job.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace roadworks {

// roadcalc --job FILE --items: the quantities of the whole job as CSV, one
// row per item (项目, 厚度（米）, 单位, 工程量, 段数), in the order they first
// appear; where names the job file in messages. A section left out is named
// on standard error, and the exit status is then 3.
int writeItems(const Job &job, const std::string &where, std::optional<bool> bom, std::ostream &out, std::ostream &err);

// roadcalc --job FILE --explain: every section's calculation sheet (计算书)
// in the job's order, each under a heading line with its number, label and
// sheet; a refused section is named on standard error, and the exit status is
// then 3.
int explainJob(const Job &job, const std::string &where, std::ostream &out, std::ostream &err);

// roadcalc --job FILE --xlsx OUT: the job as a workbook (jobs/workbook.h)
// at `workbook`, made now or, where SOURCE_DATE_EPOCH gives a time in seconds,
// at that time (in UTC), so that two runs give the same file. A section left
// out of the sums is named on standard error, and the exit status is then 3;
// a file that cannot be written gives its message and exit status 2.
int writeJobWorkbook(const Job &job, const std::string &where, const std::string &workbook, std::ostream &err);

} // namespace roadworks
