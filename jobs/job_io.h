#pragma once

#include "jobs/job.h"
#include "jobs/job_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace roadworks {

// What a job file held when this program last read or wrote it, to tell
// whether another program has changed it since: whether it was there, its
// size and a hash of its bytes.
struct FileMark {
    bool exists = false;
    std::uint64_t size = 0;
    std::size_t hash = 0;

    bool operator==(const FileMark &) const = default;
};
FileMark markOf(std::string_view bytes);

// Reads the job file at path (UTF-8, as every path of the program is): the
// job, or why not ("无法打开工程：PATH（REASON）", or the reader's refusal).
// `mark`, when given, is set to the bytes read.
JobRead loadJob(const std::string &path, FileMark *mark = nullptr);

// Writes the job to path atomically: a temporary file in the same folder,
// flushed to the disk, then renamed over the file, so that the file is at
// every moment either the old job or the new one. The previous file, when
// there is one, is kept beside it as PATH~ ("道路.rwjob~"). Returns empty,
// or "无法保存工程：PATH（REASON）" with the file as it was and no temporary
// file left behind.
std::string saveJob(const Job &job, const std::string &path);

// saveJob, marking the bytes written; given `expected`, over a file that
// must still hold what it marks: a file another program has changed or put
// in its place meanwhile is left as it is, and `changedBehind` says so. A
// file that has gone is written again.
struct Saved {
    std::string failure; // empty: written
    bool changedBehind = false;
    FileMark mark; // of the bytes written
};
Saved saveJobMarked(const Job &job, const std::string &path, const std::optional<FileMark> &expected);

// Makes the file at path atomically through `write`, which is given the name
// of a new, empty file in the same folder to fill, and returns empty or why
// it could not; that file is then flushed to the disk and renamed to path.
// Returns empty, or the reason in the platform's words (or the writer's),
// with the file at path as it was and no temporary file left behind.
std::string replaceThrough(const std::string &path, const std::function<std::string(const std::string &)> &write);

// The name of the previous version kept beside the file.
std::string backupPath(const std::string &path);

// The steps of every atomic write, in their order, for a test to stop a
// save at (tests/jobs/save_child.cpp): its temporary file made, holding the
// bytes, flushed and closed, renamed over the file. A job's save takes them
// for its backup first, then for the job file. No hook unless one is set.
enum class WriteStep { Created, Written, Flushed, Renamed };
using WriteStepHook = void (*)(WriteStep step, const std::string &target);
void setWriteStepHook(WriteStepHook hook);

} // namespace roadworks
