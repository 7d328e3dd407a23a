#pragma once

#include <string>

namespace roadworks {

// A command line or an input that roadcalc cannot work with; runRoadcalc
// writes the message and exits with status 2.
struct UsageError {
    std::string message;
};

// A file that roadcalc may not touch now (another program holds the job);
// the message alone, with status 2: the command line was right.
struct FileError {
    std::string message;
};

inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitRefused = 3;

} // namespace roadworks
