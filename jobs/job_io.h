#pragma once

#include "jobs/job.h"
#include "jobs/job_file.h"

#include <functional>
#include <string>

namespace roadworks {

// Reads the job file at path (UTF-8, as every path of the program is): the
// job, or why not ("无法打开工程：PATH（REASON）", or the reader's refusal).
JobRead loadJob(const std::string &path);

// Writes the job to path atomically: a temporary file in the same folder,
// flushed to the disk, then renamed over the file, so that the file is at
// every moment either the old job or the new one. The previous file, when
// there is one, is kept beside it as PATH~ ("道路.rwjob~"). Returns empty,
// or "无法保存工程：PATH（REASON）" with the file as it was and no temporary
// file left behind.
std::string saveJob(const Job &job, const std::string &path);

// Makes the file at path atomically through `write`, which is given the name
// of a new, empty file in the same folder to fill, and returns empty or why
// it could not; that file is then flushed to the disk and renamed to path.
// Returns empty, or the reason in the platform's words (or the writer's),
// with the file at path as it was and no temporary file left behind.
std::string replaceThrough(const std::string &path, const std::function<std::string(const std::string &)> &write);

// The name of the previous version kept beside the file.
std::string backupPath(const std::string &path);

} // namespace roadworks
