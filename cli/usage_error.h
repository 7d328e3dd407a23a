#pragma once

#include <string>

namespace roadworks {

// A command line or an input that roadcalc cannot work with; runRoadcalc
// writes the message and exits with status 2.
struct UsageError {
    std::string message;
};

inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitRefused = 3;

} // namespace roadworks
