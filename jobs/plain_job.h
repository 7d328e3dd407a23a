#pragma once

#include "jobs/job.h"

#include <optional>
#include <string_view>

namespace roadworks {

// The job in bytes of valid UTF-8 shaped as writeJob writes them (known keys
// only, each once, in its order; texts of known sheets' inputs; no \u
// escapes), read in one pass without building a JSON document; none for
// anything else, which readJob's general reader then reads. Whatever it
// takes, the general reader reads as the same job with no notes.
std::optional<Job> readPlainJob(std::string_view bytes);

} // namespace roadworks
