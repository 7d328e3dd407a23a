// A save killed at each step of its writing in turn, not by timing: the job
// file is the old job or the new one, whole; its backup the job before it or
// the old one, whole; the temporary files a killed save leaves stop no later
// save, which removes them once they are stale. On Linux and on Windows.

#include "jobs/job_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace roadworks {
namespace {

namespace fs = std::filesystem;

Job jobNamed(const std::string &name, int sections)
{
    Job job;
    job.header.name = name;
    for (int i = 0; i < sections; ++i)
        job.sections.push_back({.sheet = "cjsl",
                                .label = name + "K" + std::to_string(i),
                                .texts = {{"cdmj", std::to_string(i) + ".5"}, {"cscd", "360"}}});
    return job;
}

std::string contents(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int temporaries(const fs::path &folder)
{
    int found = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        found += entry.path().extension() == ".tmp" ? 1 : 0;
    return found;
}

fs::path pathOf(const QString &native) { return fs::path(native.toStdU16String()); }
std::string utf8(const fs::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Where the child stops, and what the files hold once it is killed there.
struct Stop {
    int step;
    const char *file;   // "old" or "new"
    const char *backup; // "older" or "old"
    bool temporaryLeft;
};

void PrintTo(const Stop &stop, std::ostream *os) { *os << "step " << stop.step; }

class SaveStopped : public testing::TestWithParam<Stop>
{};

TEST_P(SaveStopped, and_killed_leaves_each_file_whole_and_later_saves_go_on)
{
    const Stop &stop = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const fs::path folder = pathOf(scratch.filePath("jobs"));
    const fs::path source = pathOf(scratch.filePath("source.rwjob"));
    fs::create_directory(folder);
    const fs::path file = folder / u8"道路.rwjob";
    const fs::path backup = folder / u8"道路.rwjob~";
    const std::string path = utf8(file);

    const std::map<std::string, Job> jobs = {
        {"older", jobNamed("甲", 3)}, {"old", jobNamed("乙", 200)}, {"new", jobNamed("丙", 400)}};
    ASSERT_EQ(saveJob(jobs.at("older"), path), "");
    ASSERT_EQ(saveJob(jobs.at("old"), path), "");
    ASSERT_EQ(saveJob(jobs.at("new"), utf8(source)), "");

    const QString marker = scratch.filePath("stopped");
    QProcess child;
    child.start(QStringLiteral(SAVE_CHILD),
                {scratch.filePath("source.rwjob"), scratch.filePath("jobs"), QString::number(stop.step), marker});
    ASSERT_TRUE(child.waitForStarted(30'000));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!QFile::exists(marker) && !child.waitForFinished(5) && std::chrono::steady_clock::now() < until) {
    }
    if (stop.step > 8) { // past the last step: the save ends by itself
        ASSERT_EQ(child.state(), QProcess::NotRunning);
        EXPECT_EQ(child.exitCode(), 3) << "a save takes more than eight steps";
    } else {
        ASSERT_TRUE(QFile::exists(marker)) << "the child ended (" << child.exitCode() << ") before step " << stop.step;
        child.kill();
        ASSERT_TRUE(child.waitForFinished(30'000));
    }

    EXPECT_EQ(contents(file), writeJob(jobs.at(stop.file)));
    EXPECT_EQ(contents(backup), writeJob(jobs.at(stop.backup)));
    const JobRead read = loadJob(path);
    ASSERT_TRUE(read.job) << read.refusal;
    EXPECT_EQ(*read.job, jobs.at(stop.file));
    EXPECT_EQ(temporaries(folder) > 0, stop.temporaryLeft);

    // What the kill left stops no later save; once stale, a save removes it.
    const Job later = jobNamed("丁", 5);
    ASSERT_EQ(saveJob(later, path), "");
    EXPECT_EQ(contents(file), writeJob(later));
    EXPECT_EQ(contents(backup), writeJob(jobs.at(stop.file)));
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_EQ(saveJob(later, path), "");
    EXPECT_EQ(temporaries(folder), 0);
}

// The backup's four steps, then the job file's.
INSTANTIATE_TEST_SUITE_P(Steps, SaveStopped,
                         testing::Values(Stop{1, "old", "older", true}, Stop{2, "old", "older", true},
                                         Stop{3, "old", "older", true}, Stop{4, "old", "old", false},
                                         Stop{5, "old", "old", true}, Stop{6, "old", "old", true},
                                         Stop{7, "old", "old", true}, Stop{8, "new", "old", false},
                                         Stop{9, "new", "old", false}));

} // namespace
} // namespace roadworks
