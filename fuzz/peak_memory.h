#pragma once

// The most memory a piece of work held at once: every operator new and
// delete of the program is counted (fuzz/peak_memory.cpp replaces them, so
// link it into one executable only, on Linux).

#include <cstddef>
#include <string_view>

namespace roadworks::memory {

// From now on the peak is counted from what is held now.
void startPeak();
// The most held at once since startPeak, beyond what was held then.
std::size_t peakSince();

// What the job file's reader may hold for bytes at most: a few times the
// file for the text it keeps, and a few hundred bytes for every member and
// every object it reads (each colon and each brace in the file).
inline std::size_t readerBound(std::string_view bytes)
{
    std::size_t members = 0;
    for (const char c : bytes)
        members += c == ':' || c == '{';
    return 10 * bytes.size() + 320 * members + (64 << 10);
}

} // namespace roadworks::memory
