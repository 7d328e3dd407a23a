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

} // namespace roadworks
