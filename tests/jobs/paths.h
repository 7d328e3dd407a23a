#pragma once

// Paths as the job tests name them: UTF-8 to the program on every system,
// while std::filesystem's narrow strings are the ANSI code page on Windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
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

// A folder of its own for each test, named after the test and removed after
// it (its permissions given back first, for a test that takes them away).
class FolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int made = 0;
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("jobs-" + std::to_string(made++) + "-" + test->name() + "-" +
                    std::to_string(std::hash<std::string>{}(::testing::TempDir() + test->name()) % 100000));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string path(const std::string &name) const { return utf8(m_folder / native(name)); }

    // The names of the files in the folder.
    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(m_folder))
            names.insert(utf8(entry.path().filename()));
        return names;
    }

    std::filesystem::path m_folder;
};

} // namespace roadworks::paths
