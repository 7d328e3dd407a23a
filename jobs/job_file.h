#pragma once

#include "jobs/job.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// The job file's format: one UTF-8 JSON document (docs/job-format.md).
inline constexpr std::string_view kJobFormat = "roadworks-job";
inline constexpr int kJobVersion = 1;
inline constexpr std::string_view kJobExtension = ".rwjob";

// What a reader makes of a file: the job, or why it is refused; and notes on
// what it kept without knowing it, said once for the whole file.
struct JobRead {
    std::optional<Job> job;
    std::string refusal; // set when there is no job
    std::vector<std::string> notes;
};

// Reads a job file's bytes; where names the file in a message. Any bytes at
// all give a job or a refusal in Chinese ("不是工程文件：WHERE（…）",
// "工程文件的版本 2 比本程序新，不能打开：WHERE"); nothing is thrown. A key, a field
// or a sheet this program does not know is kept in the job, as it was.
JobRead readJob(std::string_view bytes, std::string_view where);

// readJob without its one pass for the files writeJob writes
// (jobs/plain_job.h): the same answer for any bytes, slower. What tests and
// fuzzing weigh that pass against.
JobRead readJobGenerally(std::string_view bytes, std::string_view where);

// The job file's bytes: the known keys in a fixed order, then what a reader
// kept, in the order it found it; indented, with a newline at the end. A job
// read from what this writes writes the same bytes again.
std::string writeJob(const Job &job);

// Fewer bytes than writeJob writes for the job, whatever it holds: the
// lengths of its texts and keys, counted without writing anything.
std::uint64_t writtenSizeAtLeast(const Job &job);

} // namespace roadworks
