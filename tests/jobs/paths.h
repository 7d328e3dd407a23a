#pragma once

// Paths as the job tests name them: UTF-8 to the program on every system,
// while std::filesystem's narrow strings are the ANSI code page on Windows.

#include <filesystem>
#include <string>

namespace roadworks::paths {

inline std::filesystem::path native(const std::string &utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace roadworks::paths
