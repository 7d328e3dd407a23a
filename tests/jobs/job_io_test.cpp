// Saving and opening a job file: the old version kept as ~, a failed save
// told with its reason and leaving the folder as it was.

#include "paths.h"

#include "jobs/job_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace roadworks {
namespace {

namespace fs = std::filesystem;

using paths::native;
using paths::utf8;

// A folder of its own for each test, removed after it.
class SaveJob : public paths::FolderTest
{
protected:
    // Reads in binary, so that on Windows line breaks are compared as they are on disk. A file
    // that is not there gives an empty string, the same as an empty file.
    static std::string contents(const std::string &path)
    {
        std::ifstream file(native(path), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Jobs that differ in their name alone, so the name tells which version a file holds.
    static Job named(const std::string &name)
    {
        Job job;
        job.header.name = name;
        job.sections.push_back({.sheet = "cjsl", .label = "K0", .texts = {{"cdmj", "1260"}}});
        return job;
    }
};

TEST_F(SaveJob, writes_the_job_and_opens_it_again)
{
    const std::string file = path("道路.rwjob");
    // An empty message means that the save succeeded; anything else is the text for the user.
    EXPECT_EQ(saveJob(named("甲"), file), "");
    EXPECT_EQ(contents(file), writeJob(named("甲")));
    // The exact set of names: a first save makes no backup, as there is nothing to keep, and
    // leaves no temporary file.
    EXPECT_EQ(files(), (std::set<std::string>{"道路.rwjob"}));
    const JobRead opened = loadJob(file);
    ASSERT_TRUE(opened.job) << opened.refusal;
    EXPECT_EQ(*opened.job, named("甲"));
}

TEST_F(SaveJob, keeps_the_previous_version_beside_the_file)
{
    const std::string file = path("道路.rwjob");
    ASSERT_EQ(saveJob(named("甲"), file), "");
    ASSERT_EQ(saveJob(named("乙"), file), "");
    EXPECT_EQ(contents(file), writeJob(named("乙")));
    EXPECT_EQ(contents(backupPath(file)), writeJob(named("甲")));
    ASSERT_EQ(saveJob(named("丙"), file), "");
    // Only one version back is kept: the third save puts 乙 in the backup, and 甲 is gone.
    EXPECT_EQ(contents(backupPath(file)), writeJob(named("乙")));
    EXPECT_EQ(files(), (std::set<std::string>{"道路.rwjob", "道路.rwjob~"}));
}

TEST_F(SaveJob, into_a_folder_that_is_not_there_fails_with_the_reason_and_leaves_nothing)
{
    const std::string file = path("没有的文件夹/道路.rwjob");
    const std::string message = saveJob(named("甲"), file);
    EXPECT_TRUE(message.starts_with("无法保存工程：" + file + "（")) << message;
    EXPECT_TRUE(message.ends_with("）")) << message;
    // The prefix and the closing bracket would also fit an empty reason, so the message has to be
    // longer than the two together. The reason itself is not fixed here.
    EXPECT_GT(message.size(), ("无法保存工程：" + file + "（）").size()) << "no reason in " << message;
    // The save does not make the missing folder either.
    EXPECT_TRUE(files().empty());
}

TEST_F(SaveJob, over_a_folder_fails_and_leaves_it_as_it_was)
{
    const std::string file = path("道路.rwjob");
    // A folder stands where the file should go; it has to remain a folder, with no temporary file
    // left beside it.
    fs::create_directory(native(file));
    const std::string message = saveJob(named("甲"), file);
    EXPECT_TRUE(message.starts_with("无法保存工程：" + file + "（")) << message;
    EXPECT_TRUE(fs::is_directory(native(file)));
    EXPECT_EQ(files(), (std::set<std::string>{"道路.rwjob"}));
}

#ifndef _WIN32
TEST_F(SaveJob, in_a_read_only_folder_fails_and_leaves_the_old_file)
{
    // Permissions do not hold root back, so the save would succeed and the test would fail for no
    // fault of the code.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    const std::string file = path("道路.rwjob");
    ASSERT_EQ(saveJob(named("甲"), file), "");
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string message = saveJob(named("乙"), file);
    // Given back before the first check, so the fixture can remove the folder even when a check
    // fails.
    fs::permissions(m_folder, fs::perms::owner_all);
    EXPECT_TRUE(message.starts_with("无法保存工程：" + file + "（")) << message;
    EXPECT_EQ(contents(file), writeJob(named("甲")));
    // No backup either: a save that fails must not leave a ~ behind.
    EXPECT_EQ(files(), (std::set<std::string>{"道路.rwjob"}));
}
#endif

TEST_F(SaveJob, whose_old_file_cannot_be_read_fails_and_leaves_it)
{
    // A folder in the backup's place: the old version could not be kept, so
    // the file is not replaced.
    const std::string file = path("道路.rwjob");
    ASSERT_EQ(saveJob(named("甲"), file), "");
    fs::create_directory(native(backupPath(file)));
    // An empty folder could be removed like a file by fs::remove; with something inside, it stays
    // in the backup's way.
    fs::create_directory(native(backupPath(file)) / "inside");
    const std::string message = saveJob(named("乙"), file);
    EXPECT_TRUE(message.starts_with("无法保存工程：" + file + "（")) << message;
    // The order this asks for: the old version has to be kept before the file is replaced, and
    // when that fails the file stays as it was.
    EXPECT_EQ(contents(file), writeJob(named("甲")));
    EXPECT_EQ(files(), (std::set<std::string>{"道路.rwjob", "道路.rwjob~"}));
}

// A job whose file the reader would refuse as too large is never written:
// refused before the writing, the limit told, the file as it was.
TEST_F(SaveJob, a_job_past_the_readers_limit_is_refused_and_the_file_kept)
{
    const std::string file = path("道路.rwjob");
    ASSERT_EQ(saveJob(named("甲"), file), "");
    Job large = named("乙");
    // 256 << 20 is 268435456 bytes; the label alone is one byte longer, so the file is past the
    // limit whatever else is written round it.
    large.sections.push_back({.sheet = "cjsl", .label = std::string((256u << 20) + 1, 'K')});
    EXPECT_EQ(saveJob(large, file), "无法保存工程：" + file + "（工程文件将超过 256 MB，本程序将不能再打开它）");
    EXPECT_EQ(contents(file), writeJob(named("甲")));
    // Without a backup here, it is plain that the refusal came before the old file was touched.
    EXPECT_EQ(files(), (std::set<std::string>{"道路.rwjob"}));
}

TEST_F(SaveJob, a_read_only_file_is_refused_not_replaced)
{
    const std::string file = path("道路.rwjob");
    ASSERT_EQ(saveJob(named("甲"), file), "");
    fs::permissions(native(file), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string message = saveJob(named("乙"), file);
    // On POSIX, renaming over a file needs write permission on the folder and not on the file, so
    // replacing it would succeed; the save has to look at the file's own permission first.
    EXPECT_EQ(message, "无法保存工程：" + file + "（文件是只读的）");
    EXPECT_EQ(contents(file), writeJob(named("甲")));
    EXPECT_EQ(fs::status(native(file)).permissions() & fs::perms::owner_write, fs::perms::none);
    // Windows removes no read-only file, nor the folder it is in.
    fs::permissions(native(file), fs::perms::owner_write, fs::perm_options::add);
}

#ifndef _WIN32
TEST_F(SaveJob, keeps_the_files_permissions)
{
    const std::string file = path("道路.rwjob");
    ASSERT_EQ(saveJob(named("甲"), file), "");
    // Narrower than a new file usually gets, so permissions not carried over to the replacement
    // would show.
    fs::permissions(native(file), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(saveJob(named("乙"), file), "");
    EXPECT_EQ(fs::status(native(file)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contents(file), writeJob(named("乙")));
}

TEST_F(SaveJob, through_a_link_replaces_the_file_it_points_at_and_keeps_the_link)
{
    fs::create_directory(m_folder / "real");
    const std::string target = path("real/道路.rwjob");
    const std::string link = path("道路.rwjob");
    ASSERT_EQ(saveJob(named("甲"), target), "");
    fs::create_symlink(native(target), native(link));
    ASSERT_EQ(saveJob(named("乙"), link), "");
    // A rename onto the link's own path would put a plain file in its place and leave the target
    // with the old job, so the save has to follow the link first.
    EXPECT_TRUE(fs::is_symlink(native(link)));
    EXPECT_EQ(contents(target), writeJob(named("乙")));
}

#endif

// A file of two names (a hard link): a save writes over it, so that both
// names keep the new job, after keeping the old one as its backup; the same
// for any file made through replaceThrough.
TEST_F(SaveJob, a_file_of_two_names_is_written_over_and_both_keep_it)
{
    const std::string file = path("道路.rwjob");
    const std::string other = path("副本.rwjob");
    ASSERT_EQ(saveJob(named("甲"), file), "");
    // Both names now stand for one file. Putting a new file in place under one name would part
    // them, and the other would keep the old job.
    fs::create_hard_link(native(file), native(other));
    ASSERT_EQ(saveJob(named("乙的工程名称较长"), file), "");
    EXPECT_EQ(contents(file), writeJob(named("乙的工程名称较长")));
    EXPECT_EQ(contents(other), writeJob(named("乙的工程名称较长")));
#ifndef _WIN32 // MinGW's count is always 1
    EXPECT_EQ(fs::hard_link_count(native(other)), 2u);
#endif
    EXPECT_EQ(contents(backupPath(file)), writeJob(named("甲")));
    ASSERT_EQ(saveJob(named("丙"), other), ""); // shorter: nothing of the longer is left
    EXPECT_EQ(contents(file), writeJob(named("丙")));

    // replaceThrough hands the maker a path to write to and takes back an empty string for success
    // or a reason for failure.
    const std::string made = replaceThrough(file, [](const std::string &temporary) {
        // The stream ends with the statement, so the bytes are written out and the file closed
        // before the maker returns.
        std::ofstream(native(temporary), std::ios::binary) << "workbook";
        return std::string();
    });
    EXPECT_EQ(made, "");
    EXPECT_EQ(contents(other), "workbook");
#ifndef _WIN32
    EXPECT_EQ(fs::hard_link_count(native(other)), 2u);
#endif
    // A backup is named after the path that the save was given: 道路.rwjob~ comes from the save of
    // 乙, 副本.rwjob~ from that of 丙 through the other name.
    EXPECT_EQ(files(), (std::set<std::string>{"道路.rwjob", "道路.rwjob~", "副本.rwjob", "副本.rwjob~"}));
}

#ifndef _WIN32
// What is no regular file, as a job to open and as a file to save: refused
// at once with one message, and left as it was.
TEST_F(SaveJob, what_is_no_regular_file_is_refused_at_once_to_read_and_to_write)
{
    // Opening a pipe to read waits for a writer, so the kind of file has to be checked before it
    // is opened; otherwise this test would hang instead of failing.
    const std::string pipe = path("管道.rwjob");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string folder = path("文件夹.rwjob");
    fs::create_directory(native(folder));
    for (const std::string &file : {pipe, folder, std::string("/dev/null")}) {
        const JobRead read = loadJob(file);
        EXPECT_FALSE(read.job) << file;
        EXPECT_EQ(read.refusal, "无法打开工程：" + file + "（不是普通文件（文件夹、设备或管道））");
    }
    // The folder is not in this list, as saving over one has its own test above.
    for (const std::string &file : {pipe, std::string("/dev/null")}) {
        const std::string message = saveJob(named("甲"), file);
        EXPECT_EQ(message, "无法保存工程：" + file + "（不是普通文件（文件夹、设备或管道））");
        EXPECT_FALSE(fs::is_regular_file(native(file))) << file;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // The maker reports success, yet the refusal comes back, and it is the bare reason, without
    // the words that saveJob puts round it.
    EXPECT_EQ(replaceThrough("/dev/null", [](const std::string &) { return std::string(); }),
              "不是普通文件（文件夹、设备或管道）");
    // Run as root, a rename over the device would succeed and leave a plain file in its place for
    // the whole system.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}
#endif

// Files beside the job before a save, and whether the save removes them.
struct Beside {
    const char *tag;
    const char *name;
    bool old; // last written two hours ago, or just now
    bool removed;
};

// A temporary file is known by its name, a dot, the name of the job or its backup, a dot, digits,
// a hyphen, digits and .tmp, and by its age. Both must fit: a fresh one may belong to another save
// under way, and a file that only looks similar may be the user's own.
TEST_F(SaveJob, removes_the_stale_temporary_files_of_saves_cut_short_and_nothing_else)
{
    const Beside beside[] = {
        {"a_save_of_the_job_cut_short", ".道路.rwjob.4242-7.tmp", true, true},
        {"a_save_of_its_backup_cut_short", ".道路.rwjob~.4242-8.tmp", true, true},
        {"a_save_under_way", ".道路.rwjob.4243-1.tmp", false, false},
        {"another_jobs_temporary", ".其他.rwjob.4242-7.tmp", true, false},
        {"a_job_named_like_a_temporary", "道路.rwjob.4242-7.tmp", true, false},
        {"no_process_number", ".道路.rwjob.-7.tmp", true, false},
        {"no_count", ".道路.rwjob.4242-.tmp", true, false},
        {"a_word_for_the_numbers", ".道路.rwjob.notes.tmp", true, false},
        {"another_ending", ".道路.rwjob.4242-7.tmp.txt", true, false},
    };
    const std::string file = path("道路.rwjob");
    // Saved before the other files are put there, so the second save is the one that has to remove
    // them; it also makes the ~ in the expected set.
    ASSERT_EQ(saveJob(named("甲"), file), "");
    std::set<std::string> left = {"道路.rwjob", "道路.rwjob~"};
    for (const Beside &b : beside) {
        std::ofstream(native(path(b.name))) << "{\"format\": ";
        // Two hours is old enough to count as stale, while a file written just now is not.
        if (b.old)
            fs::last_write_time(native(path(b.name)), fs::file_time_type::clock::now() - std::chrono::hours(2));
        if (!b.removed)
            left.insert(b.name);
    }
    ASSERT_EQ(saveJob(named("乙"), file), "");
    EXPECT_EQ(files(), left);
    // The set above shows that something differs; this names the case by its tag.
    for (const Beside &b : beside)
        EXPECT_EQ(fs::exists(native(path(b.name))), !b.removed) << b.tag;
    EXPECT_EQ(contents(file), writeJob(named("乙")));
}

TEST_F(SaveJob, opening_a_file_that_is_not_there_says_so)
{
    const std::string file = path("没有.rwjob");
    const JobRead opened = loadJob(file);
    EXPECT_FALSE(opened.job);
    // What follows the bracket is left open, as only the start is compared.
    EXPECT_TRUE(opened.refusal.starts_with("无法打开工程：" + file + "（")) << opened.refusal;
}

TEST_F(SaveJob, opening_a_file_of_another_kind_names_it)
{
    const std::string file = path("表.rwjob");
    std::ofstream(native(file)) << "cdmj,cscd\n1,2\n";
    // The reader's own message with the full path in it, not the one for a file that cannot be
    // opened. The first byte, c, already starts no JSON value.
    EXPECT_EQ(loadJob(file).refusal, "不是工程文件：" + file + "（不是 JSON：第 1 个字节处出错）");
}

} // namespace
} // namespace roadworks
