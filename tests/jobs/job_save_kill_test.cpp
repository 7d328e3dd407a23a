// Saving a large job while the process is killed at any moment: the file is
// always the old job or the new one, each whole, and what a killed save
// leaves behind never stops a later save.

#include "jobs/job_io.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace roadworks {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSections = 1000;
constexpr int kKills = 200;
// Where a slow build (a sanitizer's) makes the aim poor: more kills, until one
// lands while a save writes its files.
constexpr int kMoreKills = 800;

// A job of many sections over the four sheets; `which` tells two such jobs
// apart in every section.
Job largeJob(const std::string &which)
{
    Job job;
    job.header = {.name = "人民路改造（" + which + "）", .date = "2026-12-21"};
    for (int i = 0; i < kSections; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 4) {
        case 0:
            job.sections.push_back(
                {.sheet = "cjsl",
                 .label = which + "K" + n,
                 .texts = {{"cdmj", n + ".5"}, {"cscd", "360"}, {"rxdmj", "540"}, {"xlsdw", "0.04"}}});
            break;
        case 1:
            job.sections.push_back({.sheet = "dl2", .label = which + n, .texts = {{"Text1", n}, {"Text3", "1.25"}}});
            break;
        case 2:
            job.sections.push_back({.sheet = "jtgcl", .label = which + n, .texts = {{"Text1", n}, {"Text5", "12"}}});
            break;
        default:
            job.sections.push_back({.sheet = "tsldcl", .label = which + n, .texts = {{"Text1", n}, {"Text2", "3.5"}}});
        }
    }
    return job;
}

// A folder of its own in memory when the system has one (/dev/shm), so
// that two hundred saves of a large job take a moment.
fs::path freshFolder()
{
    std::error_code error;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0)
        base = testing::TempDir();
    std::string pattern = (base / "jobs-kill-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

std::string contents(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SaveKilled : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = freshFolder();
        ASSERT_FALSE(m_folder.empty()) << "no temporary folder";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::vector<fs::path> temporaries() const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry &entry : fs::directory_iterator(m_folder))
            if (entry.path().filename().string().ends_with(".tmp"))
                found.push_back(entry.path());
        return found;
    }

    // Which of the two jobs the file is, byte for byte and read back whole;
    // fails the test when it is neither.
    void expectOneOf(const fs::path &file, const Job (&jobs)[2], const std::string (&bytes)[2], int (&seen)[2],
                     int kill)
    {
        const std::string text = contents(file);
        const auto same = std::find(std::begin(bytes), std::end(bytes), text);
        ASSERT_NE(same, std::end(bytes)) << file.filename() << " after kill " << kill << " is neither job ("
                                         << text.size() << " bytes)";
        const int which = int(same - std::begin(bytes));
        const JobRead read = loadJob(file.string());
        ASSERT_TRUE(read.job) << read.refusal;
        EXPECT_EQ(*read.job, jobs[which]) << file.filename() << " after kill " << kill;
        ++seen[which];
    }

    fs::path m_folder;
};

// A child process that saves the two jobs in turn, from `first` on, until
// it is killed; started() returns once its first save begins.
class SavingChild
{
public:
    SavingChild(const Job (&jobs)[2], const std::string &path, int first)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipe[0]);
            const char go = 1;
            if (::write(pipe[1], &go, 1) != 1)
                ::_exit(2);
            for (int k = first;; ++k)
                if (!saveJob(jobs[k % 2], path).empty())
                    ::_exit(1);
        }
        ::close(pipe[1]);
        char go = 0;
        m_started = m_pid > 0 && ::read(pipe[0], &go, 1) == 1;
        ::close(pipe[0]);
    }

    bool started() const { return m_started; }

    // Killed, and whether that is how it ended (not by a failed save).
    bool kill()
    {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        return ::waitpid(m_pid, &status, 0) == m_pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    bool m_started = false;
};

long long microseconds(Clock::duration span)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(span).count());
}

long long medianOf(std::vector<long long> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST_F(SaveKilled, at_any_moment_leaves_the_old_or_the_new_job_and_later_saves_go_on)
{
    const Job jobs[2] = {largeJob("甲"), largeJob("乙")};
    const std::string bytes[2] = {writeJob(jobs[0]), writeJob(jobs[1])};
    const fs::path file = m_folder / "道路.rwjob";
    const std::string path = file.string();

    // How long a save takes here, and how much of it is spent on the files
    // after the bytes are put together, so that the kills land inside saves
    // and many of them while the files are written and renamed.
    std::vector<long long> saves;
    std::vector<long long> writings;
    for (int k = 0; k < 7; ++k) {
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(saveJob(jobs[k % 2], path), "");
        const Clock::time_point saved = Clock::now();
        (void)writeJob(jobs[k % 2]);
        saves.push_back(microseconds(saved - start));
        writings.push_back(microseconds(Clock::now() - saved));
    }
    // A fresh child's first two saves, as a child saves them.
    std::vector<long long> twoSaves;
    for (int k = 0; k < 5; ++k) {
        // The first save leaves the file as it is, the second changes it.
        ASSERT_EQ(saveJob(jobs[k % 2], path), "");
        // Timed from the moment the child starts saving, as the kills'
        // delays are: the fork before it takes long in a sanitizer's build
        // and longer on a loaded machine, and counted in would put the
        // kills meant for the writing of the files after it.
        SavingChild child(jobs, path, k);
        ASSERT_TRUE(child.started());
        const Clock::time_point start = Clock::now();
        while (contents(file) != bytes[(k + 1) % 2] && Clock::now() - start < std::chrono::seconds(5))
            std::this_thread::yield();
        twoSaves.push_back(microseconds(Clock::now() - start));
        ASSERT_TRUE(child.kill());
    }
    const long long span = medianOf(twoSaves);
    // Where the measurements are uneven (a sanitizer's build), the last
    // tenth of a save at least.
    const long long onFiles = std::max(medianOf(saves) - medianOf(writings), span / 20);

    // Half the kills anywhere in the first two saves, half in the last part
    // of one of them, where the files are written and renamed.
    std::mt19937 random(20261221);
    const auto delay = [&] {
        if (std::bernoulli_distribution(0.5)(random))
            return std::uniform_int_distribution<long long>(0, span)(random);
        const long long end = std::bernoulli_distribution(0.5)(random) ? span : span / 2;
        return std::uniform_int_distribution<long long>(std::max(0ll, end - 2 * onFiles), end)(random);
    };

    int seen[2] = {0, 0};
    int seenBackup[2] = {0, 0};
    int killsLeavingTemporaries = 0;
    for (int kill = 0; kill < kKills || (killsLeavingTemporaries == 0 && kill < kKills + kMoreKills); ++kill) {
        const std::size_t temporariesBefore = temporaries().size();
        SavingChild child(jobs, path, kill);
        ASSERT_TRUE(child.started());
        std::this_thread::sleep_for(std::chrono::microseconds(delay()));
        ASSERT_TRUE(child.kill()) << "a save failed in the child";

        expectOneOf(file, jobs, bytes, seen, kill);
        if (fs::exists(path + "~"))
            expectOneOf(path + "~", jobs, bytes, seenBackup, kill);
        killsLeavingTemporaries += temporaries().size() > temporariesBefore ? 1 : 0;
        if (HasFatalFailure())
            return;

        // The temporary files of killed saves stop no later save.
        ASSERT_EQ(saveJob(jobs[kill % 2], path), "") << "after kill " << kill;
        ASSERT_EQ(contents(file), bytes[kill % 2]);
    }
    RecordProperty("two_saves_microseconds", int(span));
    RecordProperty("on_the_files_microseconds", int(onFiles));
    RecordProperty("kills_leaving_temporaries", killsLeavingTemporaries);
    RecordProperty("kills_leaving_the_first_job", seen[0]);
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(killsLeavingTemporaries, 0) << "no kill landed while a save wrote its files";

    // Once they are stale, the next save removes them all.
    for (const fs::path &left : temporaries())
        fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_EQ(saveJob(jobs[0], path), "");
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(contents(file), bytes[0]);
}

} // namespace
} // namespace roadworks

#endif
