// --job: the rows of --csv stored as sections of a job file, and a job's
// sheet, items and calculation sheets written from it.

#include "run.h"

#include "jobs/job_file.h"
#include "jobs/job_io.h"
#include "jobs/job_lock.h"
#include "jobs/summary.h"
#include "sheets/catalog.h"
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace roadworks {
namespace {

// Runs the roadcalc command inside the test process and checks its exit status, its two output
// streams and the files it leaves. A job file comes either from the command itself, through --csv
// with --job, or from jobFile, which writes sections directly and so can hold ones the command
// would not store. Later steps read it back with jobAt or hand it to --sheet, --items, --explain
// or --xlsx. Status 0 means all went in, 3 that a row or section was refused or left out, 2 that
// the command itself failed. temporaryPath gives a new name at each call, so a test keeps its path
// in a variable.
std::string contentsOf(const std::string &path)
{
    // Binary mode keeps line ends as they are, which the byte-for-byte comparisons need. A file
    // that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// An empty value takes the variable away.
void setEnvironment(const char *name, const char *value)
{
#ifdef _WIN32
    // On Windows an empty value given to _putenv_s removes the variable, so no separate branch is
    // needed here.
    _putenv_s(name, value);
#else
    // setenv with an empty string would leave the variable set but empty, so taking it away needs
    // unsetenv. The 1 lets a new value replace an old one.
    if (*value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

Job jobAt(const std::string &path)
{
    // A refused read is recorded as a failure with the reader's message, yet the test goes on with
    // an empty Job. Callers that index the sections therefore assert their count first.
    JobRead read = loadJob(path);
    EXPECT_TRUE(read.job) << read.refusal;
    return read.job ? *read.job : Job{};
}

// A job file written from sections given as sheet, label and texts.
std::string jobFile(std::string_view name, const std::vector<Section> &sections)
{
    // The header stays at its defaults. Nothing is calculated here, so a section may name an
    // unknown sheet or hold values such as 1e308 that a calculation refuses.
    Job job;
    job.sections = sections;
    return writeFile(name, writeJob(job));
}

// A batch stored with --job into a new file: the sections it holds, each as
// its label and its text of Text3; what standard error says of a row left out.
struct StoreCase {
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // and made of letters, digits and underscores.
    const char *tag;
    std::string input;
    std::vector<std::string> options;
    std::vector<std::pair<std::string, std::string>> sections;
    int status = 0;
    std::string leftOut;
};

// GoogleTest finds this by argument-dependent lookup and prints the tag for a parameter. Without
// it a failure would show the bytes of the object.
void PrintTo(const StoreCase &c, std::ostream *os) { *os << c.tag; }

class JobStore : public testing::TestWithParam<StoreCase>
{};

TEST_P(JobStore, keeps_each_row_that_ran_with_its_label_and_its_texts_as_given)
{
    const StoreCase &c = GetParam();
    const std::string path = temporaryPath("job.rwjob");
    std::vector<std::string> args = {"jtgcl", "--csv", "-", "--job", path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result run = roadcalc(args, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;

    // The same batch is run again without --job, to show that storing changes nothing in the CSV,
    // even when a row is refused.
    std::vector<std::string> plain = {"jtgcl", "--csv", "-"};
    plain.insert(plain.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(run.out, roadcalc(plain, c.input).out) << "the CSV output is that of --csv alone";

    const Job job = jobAt(path);
    // Must stop the test on a wrong count, because the loop indexes both lists by the expected
    // one.
    ASSERT_EQ(job.sections.size(), c.sections.size());
    for (std::size_t i = 0; i < c.sections.size(); ++i) {
        const Section &section = job.sections[i];
        EXPECT_EQ(section.sheet, "jtgcl");
        EXPECT_EQ(section.label, c.sections[i].first) << i;
        EXPECT_EQ(section.texts.at("Text3"), c.sections[i].second) << i;
        // Holds for all the cases: the rows that are kept either have no Text5 column or give 0.15
        // in it. The rows with 1e308 there are the refused ones.
        EXPECT_EQ(section.texts.at("Text5"), "0.15") << "a column left out keeps its default";
        EXPECT_FALSE(section.texts.contains("Text7")) << "results are never stored";
    }
    // With leftOut empty this is just the tail of the message, which would match a complaint about
    // any row. The comparison below then demands that no row at all was reported as not stored;
    // otherwise it demands exactly this row.
    const std::string notStored = c.leftOut + ": refused, not stored in " + path + "\n";
    EXPECT_EQ(run.err.find(notStored) != std::string::npos, !c.leftOut.empty()) << run.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, JobStore, testing::Values(
    StoreCase{"every_row_that_ran", "桩号,Text3,Text4\nK0+000,100,50\nK0+100,200,50\nK0+200, 300 ,50\n", {},
              {{"K0+000", "100"}, {"K0+100", "200"}, {"K0+200", " 300 "}}},
    StoreCase{"a_refused_calculate_is_left_out", "桩号,Text3,Text5\nK0,100,0.15\nK1,1e308,1e308\nK2,300,0.15\n", {},
              {{"K0", "100"}, {"K2", "300"}}, 3, "standard input, line 3 (K1)"},
    StoreCase{"a_cell_read_in_part_is_left_out", "桩号,Text3\nK0,100\nK1,\"1,000\"\nK2,300\n", {},
              {{"K0", "100"}, {"K2", "300"}}, 3, "standard input, line 3 (K1)"},
    StoreCase{"with_partial_it_is_kept_as_typed", "桩号,Text3\nK0,100\nK1,\"1,000\"\nK2,300\n", {"--partial"},
              {{"K0", "100"}, {"K1", "1,000"}, {"K2", "300"}}},
    StoreCase{"the_first_label_column_labels", "部位,备注,Text3\n北侧,甲,100\n南侧,乙,200\n中间,丙,300\n", {},
              {{"北侧", "100"}, {"南侧", "200"}, {"中间", "300"}}},
    StoreCase{"no_label_column_gives_empty_labels", "Text3,Text5\n100,0.15\n200,0.15\n1e308,1e308\n", {"--total"},
              {{"", "100"}, {"", "200"}}, 3, "standard input, line 4"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(JobStore, appends_to_an_existing_file_and_keeps_the_previous_one_beside_it)
{
    const std::string path = temporaryPath("job.rwjob");
    ASSERT_EQ(roadcalc({"jtgcl", "--csv", "-", "--job", path}, "桩号,Text3\nK0,100\nK1,200\n").status, 0);
    // Taken before the second run, since that run replaces the file and these bytes are what the
    // backup must hold.
    const std::string first = contentsOf(path);
    // A batch of another sheet, with --job ahead of --csv: one file takes sections of different
    // sheets, and the order of the options does not matter.
    const Result run = roadcalc({"cjsl", "--job", path, "--csv", "-"}, "桩号,cdmj\nK2,1000\n");
    EXPECT_EQ(run.status, 0) << run.err;

    const Job job = jobAt(path);
    ASSERT_EQ(job.sections.size(), 3u);
    EXPECT_EQ(job.sections[0].label, "K0");
    EXPECT_EQ(job.sections[1].label, "K1");
    EXPECT_EQ(job.sections[2].label, "K2");
    EXPECT_EQ(job.sections[2].sheet, "cjsl");
    EXPECT_EQ(job.sections[2].texts.at("cdmj"), "1000");
    EXPECT_EQ(contentsOf(backupPath(path)), first);
}

TEST(JobStore, a_file_that_cannot_be_saved_gives_the_message_and_exit_2_after_the_csv)
{
    // The old version cannot be kept: a folder stands where it goes.
    const std::string path = jobFile("job.rwjob", {{.sheet = "jtgcl", .label = "K0", .texts = {{"Text3", "1"}}}});
    const std::string before = contentsOf(path);
    std::filesystem::create_directory(backupPath(path));
    const Result run = roadcalc({"jtgcl", "--csv", "-", "--job", path}, "Text3\n100\n");
    EXPECT_EQ(run.status, 2);
    // The row of Text3=100 is already on standard output when saving fails, so the results are not
    // lost with the job. The line break before it skips the heading.
    EXPECT_NE(run.out.find("\n100,"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("roadcalc: 无法保存工程：" + path + "（"), std::string::npos) << run.err;
    // A failure of the file is not a mistake in the arguments, so the message must not send the
    // user to the help.
    EXPECT_EQ(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_EQ(contentsOf(path), before);
}

TEST(JobStore, a_job_whose_lock_cannot_be_made_is_refused_before_any_row_runs)
{
    // temporaryPath only makes up a name, so this folder does not exist and the lock file, which
    // goes beside the job, cannot be created in it.
    const std::string path = temporaryPath("missing-folder") + "/job.rwjob";
    const Result run = roadcalc({"jtgcl", "--csv", "-", "--job", path}, "Text3\n100\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 tests for a prefix. The text after the opening bracket is left
    // unchecked, as the reason may differ between systems.
    EXPECT_EQ(run.err.rfind("roadcalc: 无法锁定工程文件：" + path + ".lock（", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(JobStore, a_job_another_program_holds_is_refused_after_a_wait_and_left_byte_for_byte)
{
    const std::string path = jobFile("held.rwjob", {{.sheet = "jtgcl", .label = "K0", .texts = {{"Text3", "1"}}}});
    const std::string before = contentsOf(path);
    // Lives to the end of the test, so the whole run meets a held lock. The command runs in this
    // same process, so the lock must also refuse a second holder with the same process id.
    const JobLock window(path);
    // Without the lock the command would simply succeed, and the checks below would fail for a
    // misleading reason.
    ASSERT_TRUE(window.held());
    const Result run = roadcalc({"jtgcl", "--csv", "-", "--job", path}, "Text3\n100\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "roadcalc: 工程文件正被另一个程序使用：" + path + "\n");
    EXPECT_EQ(contentsOf(path), before);
}

TEST(JobStore, two_appends_at_once_both_land_the_second_waiting_for_the_first)
{
    const std::string path = temporaryPath("both.rwjob");
    // Gives a heading and 2000 rows with labels such as A0 to A1999, so the letter tells later
    // which run stored a section.
    const auto rows = [](char column) {
        std::string input = "桩号,Text3\n";
        for (int i = 0; i < 2000; ++i)
            input += std::string(1, column) + std::to_string(i) + "," + std::to_string(i) + "\n";
        return input;
    };
    // Each thread writes its own Result, read only after both joins. The path is made before the
    // threads start, because temporaryPath counts in a static variable that has no guard.
    Result first, second;
    std::thread a([&] { first = roadcalc({"jtgcl", "--csv", "-", "--job", path}, rows('A')); });
    std::thread b([&] { second = roadcalc({"jtgcl", "--csv", "-", "--job", path}, rows('B')); });
    a.join();
    b.join();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    const Job job = jobAt(path);
    // Each run reads the job, adds its rows and saves the whole. If both read it before either
    // saved, the later save would drop the other's rows and leave 2000 sections instead of 4000.
    EXPECT_EQ(job.sections.size(), 4000u);
    // Half of the labels must start with A, so the total cannot come from one batch stored twice.
    // front() needs a label that is not empty, which these rows give.
    EXPECT_EQ(std::count_if(job.sections.begin(), job.sections.end(),
                            [](const Section &section) { return section.label.front() == 'A'; }),
              2000);
    EXPECT_FALSE(std::filesystem::exists(JobLock::pathOf(path)));
}

TEST(JobStore, a_lock_whose_program_has_gone_is_taken_over)
{
    const std::string path = temporaryPath("stale.rwjob");
    // A process id no process has, on this host: the lock of a program killed.
    {
        // The inner block closes the stream, so the lock's text is on disk before the command
        // looks at it.
        std::ofstream stale(JobLock::pathOf(path), std::ios::binary);
        stale << "2147483000\nroadworks\n\n";
    }
    const Result run = roadcalc({"jtgcl", "--csv", "-", "--job", path}, "Text3\n100\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(jobAt(path).sections.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(JobLock::pathOf(path)));
}

// A lock whose program has gone but that cannot be removed (a read-only
// medium: here a read-only folder, or on Windows a read-only lock file) is
// told as such, not as another program's, and the job is left as it was.
TEST(JobStore, a_stale_lock_that_cannot_be_removed_is_told_as_such)
{
    namespace fs = std::filesystem;
    const std::string path = temporaryPath("readonly.rwjob");
    // Stores one section first. The count of 1 at the end then shows that the second batch was not
    // added.
    ASSERT_EQ(roadcalc({"jtgcl", "--csv", "-", "--job", path}, "Text3\n100\n").status, 0);
    const fs::path lock = fs::u8path(JobLock::pathOf(path));
    {
        std::ofstream stale(lock, std::ios::binary);
        stale << "2147483000\nroadworks\n\n";
    }
    const fs::path folder = lock.parent_path();
#ifdef _WIN32
    const fs::path readOnly = lock;
#else
    // The superuser is not bound by the write bits of a folder, so the removal would succeed and
    // there would be nothing to test.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may remove files from a read-only folder";
    const fs::path readOnly = folder;
#endif
    // On systems other than Windows this is the folder shared by the temporary files of the whole
    // run. Its permissions must come back straight after the command and before any check, or
    // later tests could not create files.
    const fs::perms before = fs::status(readOnly).permissions();
    // Takes away the write bits alone, so the command can still find and read the job and the lock
    // but cannot delete the lock.
    fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Result run = roadcalc({"jtgcl", "--csv", "-", "--job", path}, "Text3\n200\n");
    fs::permissions(readOnly, before);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("无法锁定工程文件："), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("（打开它的程序已退出，但它留下的锁文件无法删除："), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("另一个程序"), std::string::npos) << run.err;
    EXPECT_EQ(jobAt(path).sections.size(), 1u);
    fs::remove(lock);
}

// Rows stored with --job, then written back with --sheet: the same rows and
// 合计 as --csv --total gives for the same input, the label first.
struct SheetCase {
    const char *tag;
    std::string sheet;
    std::string input;
};

void PrintTo(const SheetCase &c, std::ostream *os) { *os << c.tag; }

class JobSheet : public testing::TestWithParam<SheetCase>
{};

std::vector<std::string> linesOf(const std::string &text)
{
    // Blank lines inside the text are kept, while the final line break adds no line: "a\n\nb\n"
    // gives "a", "" and "b".
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_P(JobSheet, writes_the_rows_and_the_total_of_csv_total_for_the_same_input)
{
    const SheetCase &c = GetParam();
    const std::string path = temporaryPath("job.rwjob");
    // One run gives both the expected CSV and the job that --sheet reads, so the two come from the
    // same input.
    const Result csv = roadcalc({c.sheet, "--csv", "-", "--total", "--job", path}, c.input);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const Result sheet = roadcalc({"--job", path, "--sheet", c.sheet});
    EXPECT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_EQ(sheet.err, "");

    std::vector<std::string> expected = linesOf(csv.out);
    ASSERT_FALSE(expected.empty());
    // The first heading is the one difference allowed. "桩号,Text3" becomes "label,Text3"; from the
    // first comma on, and in all later lines, the texts must be equal.
    const std::size_t comma = expected[0].find(',');
    expected[0] = "label" + expected[0].substr(comma);
    EXPECT_EQ(linesOf(sheet.out), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, JobSheet, testing::Values(
    SheetCase{"a_label_column", "jtgcl", "桩号,Text3,Text4\nK0,100,50\nK1,300,25\nK2,0.1,0.1\n"},
    SheetCase{"no_label_column", "jtgcl", "Text3,Text12\n100,10\n200,0.5\n"},
    SheetCase{"pattern_texts", "cjsl", "桩号,cdmj,cscd,rxdmj,zbpscd\nK0,1000,200,500,100\nK1,1000,200,500,100\n"},
    SheetCase{"tenths", "jtgcl", "部位,Text3,Text5\n甲,1,0.1\n乙,1,0.1\n丙,1,0.1\n"},
    SheetCase{"quoted_labels", "jtgcl", "桩号,Text3\n\"K0,左\",1\n\"a \"\"b\"\"\",2\n"}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(JobSheet, writes_only_its_sheets_sections_and_leaves_a_refused_one_out_of_the_total)
{
    // K2 has two values of 1e308, whose product is beyond the range of a double, so its
    // calculation is refused. K1 belongs to another sheet and stands between, which shifts the
    // section numbers.
    const std::string path = jobFile("job.rwjob", {{"jtgcl", "K0", {{"Text3", "100"}}, {}},
                                                   {"cjsl", "K1", {{"cdmj", "1000"}}, {}},
                                                   {"jtgcl", "K2", {{"Text3", "1e308"}, {"Text5", "1e308"}}, {}},
                                                   {"jtgcl", "K3", {{"Text3", "200"}}, {}}});
    const Result run = roadcalc({"--job", path, "--sheet", "jtgcl"});
    EXPECT_EQ(run.status, 3);
    const std::vector<std::string> lines = linesOf(run.out);
    // The heading, the three jtgcl sections and 合计. The refused section keeps its line, with its
    // typed values, "no" and the reason.
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_TRUE(lines[1].starts_with("K0,100,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("K2,1e308,")) << lines[2];
    EXPECT_TRUE(lines[2].ends_with(",no," + std::string(kBeyondRefusal))) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("K3,200,")) << lines[3];
    // K0 gives 6 and K3 gives 12, so the sum is 18 and K2 adds nothing. Columns that are not
    // summed stay empty.
    EXPECT_EQ(lines[4], "合计,,,,,18,0,0,0,18,,,,,,,,");
    // Sections are numbered by their place in the whole file: K2 is 3, though it is the second of
    // jtgcl.
    EXPECT_NE(run.err.find("roadcalc: " + path + ", section 3 (K2): refused, left out of 合计\n"), std::string::npos)
        << run.err;
}

TEST(JobItems, sums_the_same_layer_over_two_sheets)
{
    // "0.0350" must fall together with cjsl's layer of 0.035, so thicknesses are matched by value
    // and not by the text typed.
    const std::string path = jobFile("job.rwjob", {{"cjsl", "K0", {{"cdmj", "1000"}}, {}},
                                                   {"dl2", "K1", {{"Text1", "500"}, {"Text5", "0.0350"}}, {}},
                                                   {"dl2", "K2", {{"Text1", "20"}, {"Text5", "0.04"}}, {}}});
    const Result run = roadcalc({"--job", path, "--items"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "项目,厚度（米）,单位,工程量,段数");
    // dl2's 非机动车道 has a layer of 0.035 too, empty here: K2 counts with 0.
    EXPECT_EQ(lines[1], "细粒式沥青,0.035,平方米,1500,3");
    // All three sections have this layer: 1000 + 500 + 20 = 1520.
    EXPECT_NE(run.out.find("\n下封层,0.005,平方米,1520,3\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n细粒式沥青,0.04,平方米,20,1\n"), std::string::npos) << run.out;
}

TEST(JobItems, names_a_section_it_leaves_out_and_exits_3)
{
    const std::string path = jobFile("job.rwjob", {{"cjsl", "K0", {{"cdmj", "1000"}}, {}},
                                                   {"future", "K1", {{"x", "1"}}, {}},
                                                   {"jtgcl", "K2", {{"Text3", "1e308"}, {"Text5", "1e308"}}, {}}});
    const Result run = roadcalc({"--job", path, "--items"});
    EXPECT_EQ(run.status, 3);
    // Only K0 is counted, so the amount is 1000 over 1 section. The unknown sheet and the refused
    // calculation neither add to an item nor stop the list.
    EXPECT_NE(run.out.find("\n细粒式沥青,0.035,平方米,1000,1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("roadcalc: " + path + ", section 2 (K1): 本程序不认识计算表 \"future\"; left out"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("roadcalc: " + path + ", section 3 (K2): " + std::string(kBeyondRefusal) + "; left out"),
              std::string::npos)
        << run.err;
}

std::vector<std::string> withoutTime(const std::string &text)
{
    // The time of calculation may differ between two runs, so those lines are dropped before
    // outputs are compared.
    std::vector<std::string> lines;
    for (const std::string &line : linesOf(text))
        if (!line.starts_with("计算时间："))
            lines.push_back(line);
    return lines;
}

// The lines from the first section's heading on: the parts after the cover and the 汇总.
std::vector<std::string> partsOf(const std::string &text)
{
    std::vector<std::string> lines = withoutTime(text);
    // If no such heading exists the search ends at the end and the result is empty, which then
    // differs from what the test expects.
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](const std::string &line) { return line.starts_with("=== 1. "); });
    return {first, lines.end()};
}

TEST(JobExplain, gives_each_sections_calculation_sheet_under_its_heading_in_file_order)
{
    const std::string path = jobFile("job.rwjob", {{"jtgcl", "K0+000", {{"Text3", "100"}}, {}},
                                                   {"cjsl", "", {{"cdmj", "1000"}}, {}},
                                                   {"jtgcl", "K0+200", {{"Text3", "1e308"}, {"Text5", "1e308"}}, {}}});
    const Result run = roadcalc({"--job", path, "--explain"});
    EXPECT_EQ(run.status, 3);
    // The whole of standard error. With --explain the refused section still gets its part, so the
    // message has no "left out" at its end.
    EXPECT_EQ(run.err, "roadcalc: " + path + ", section 3 (K0+200): " + std::string(kBeyondRefusal) + "\n");

    const std::string traffic(findSheet("jtgcl")->window.caption);
    const std::string road(findSheet("cjsl")->window.caption);
    std::vector<std::string> expected = {"=== 1. K0+000 （" + traffic + "） ==="};
    // A part must be just what --explain prints for that sheet alone with the same values, so the
    // expected text is taken from such runs and not written out here.
    for (const std::string &line : withoutTime(roadcalc({"jtgcl", "--explain", "Text3=100"}).out))
        expected.push_back(line);
    // A blank line parts the sections. With an empty label the heading goes from the number
    // straight to the bracket, without a second blank.
    expected.insert(expected.end(), {"", "=== 2. （" + road + "） ==="});
    for (const std::string &line : withoutTime(roadcalc({"cjsl", "--explain", "cdmj=1000"}).out))
        expected.push_back(line);
    expected.insert(expected.end(), {"", "=== 3. K0+200 （" + traffic + "） ==="});
    for (const std::string &line : withoutTime(roadcalc({"jtgcl", "--explain", "Text3=1e308", "Text5=1e308"}).out))
        expected.push_back(line);
    EXPECT_EQ(partsOf(run.out), expected);
}

// The words of a line, split at runs of blanks.
std::vector<std::string> wordsOf(const std::string &line)
{
    // The padding of the tables' columns drops out, and so does an empty cell, which moves the
    // words after it one place to the left.
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST(JobExplain, begins_with_the_cover_and_the_summaries_of_each_sheet_and_of_the_items)
{
    Job job;
    job.header = {.name = "示例道路",
                  .number = "2026-01",
                  .preparer = "张三",
                  .checker = "李四",
                  .date = "2026-12-21",
                  .note = "北段",
                  .unknown = {}};
    // The two cjsl sections stand on either side of the jtgcl one. The summary must bring them
    // together in one table while the parts keep the order of the file.
    job.sections = {{"cjsl", "K0+000", {{"cdmj", "1000"}, {"cscd", "200"}}, {}},
                    {"jtgcl", "部位A", {{"Text3", "100"}}, {}},
                    {"cjsl", "K0+100", {{"cdmj", "500"}, {"cscd", "100"}}, {}}};
    const Result run = roadcalc({"--job", writeFile("cover.rwjob", writeJob(job)), "--explain"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    const std::vector<std::string> cover = {"工程量计算书",
                                            "",
                                            "工程名称：示例道路",
                                            "工程编号：2026-01",
                                            "编制人：张三",
                                            "审核人：李四",
                                            "编制日期：2026-12-21",
                                            "备注：北段",
                                            "",
                                            "编制 ____ 审核 ____ 日期 ____",
                                            "",
                                            "=== 汇总 ==="};
    // Guards the range taken below, which would otherwise run past the end of a short output.
    ASSERT_GT(lines.size(), cover.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(cover.size())), cover);

    // Each table under its title, in the catalog's order, the items last,
    // and then the parts: a line's place tells which part of the text it is in.
    const auto at = [&lines](const std::string &line) {
        // A line that is not found gives lines.size(), greater than any real place.
        return std::size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    const std::string road(findSheet("cjsl")->window.caption);
    const std::string traffic(findSheet("jtgcl")->window.caption);
    const std::size_t roadTable = at(road), trafficTable = at(traffic), items = at("全部项目");
    const std::size_t first = at("=== 1. K0+000 （" + road + "） ===");
    const std::size_t second = at("=== 2. 部位A （" + traffic + "） ===");
    const std::size_t third = at("=== 3. K0+100 （" + road + "） ===");
    // The places must rise strictly and the last must lie within the text. This also proves that
    // each line was found, as a missing one would break the chain.
    EXPECT_LT(cover.size() - 1, roadTable);
    EXPECT_LT(roadTable, trafficTable);
    EXPECT_LT(trafficTable, items);
    EXPECT_LT(items, first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_LT(third, lines.size());

    // cjsl's 合计 of 细粒式沥青, its first result: 930 + 465, as the sections' own figures add.
    std::vector<std::string> total;
    for (std::size_t i = roadTable; i < trafficTable && total.empty(); ++i)
        if (lines[i].starts_with("合计"))
            total = wordsOf(lines[i]);
    // Also stops the test when the table or its 合计 was not found, before lines are indexed from
    // roadTable.
    ASSERT_GT(total.size(), 2u);
    EXPECT_EQ(total[1], "1395");
    const std::vector<std::string> heads = wordsOf(lines[roadTable + 1]);
    EXPECT_EQ(heads[0], "桩号/部位");
    EXPECT_EQ(heads[1], "细粒式沥青（平方米）"); // each head with its unit
    // The item 细粒式沥青 0.035 平方米 over both cjsl sections, and 热融漆总量 of jtgcl's one.
    std::vector<std::vector<std::string>> rows;
    // Begins below the title and the two lines after it, and ends before the line just ahead of
    // the first part's heading.
    for (std::size_t i = items + 3; i < first - 1; ++i)
        rows.push_back(wordsOf(lines[i]));
    EXPECT_NE(
        std::find(rows.begin(), rows.end(), std::vector<std::string>{"细粒式沥青", "0.035", "平方米", "1395", "2"}),
        rows.end());
    // This item has no thickness, so its row has four words where the one above has five.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::vector<std::string>{"热融漆总量", "平方米", "6", "1"}),
              rows.end());
}

TEST(JobExplain, names_the_sections_left_out_under_the_summaries_and_leaves_out_the_cover_note_when_there_is_none)
{
    const std::string path = jobFile("left.rwjob", {{"jtgcl", "K0+000", {{"Text3", "100"}}, {}},
                                                    {"future", "K1", {}, {}},
                                                    {"jtgcl", "K0+200", {{"Text3", "1e308"}, {"Text5", "1e308"}}, {}}});
    const Result run = roadcalc({"--job", path, "--explain"});
    EXPECT_EQ(run.status, 3);
    const std::vector<std::string> lines = linesOf(run.out);
    // jobFile leaves the header empty, so the cover must not show a 备注 line with nothing after it.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "备注："), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  第 3 段 K0+200：" + std::string(kBeyondRefusal)), lines.end())
        << run.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  第 2 段 K1：本程序不认识计算表 \"future\""), lines.end())
        << run.out;
    // The catalog has no caption for an unknown sheet, so the heading shows the sheet's name from
    // the file in its place.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "=== 2. K1 （future） ==="), lines.end());
    EXPECT_NE(run.err.find("section 2 (K1): 本程序不认识计算表 \"future\"\n"), std::string::npos) << run.err;
}

// --xlsx: the job's workbook (its cells are tested in tests/jobs); what the
// command says and how it ends.
TEST(JobXlsx, writes_the_workbook_and_says_nothing)
{
    const std::string path = jobFile("job.rwjob", {{"cjsl", "K0+000", {{"cdmj", "1000"}, {"cscd", "200"}}, {}},
                                                   {"jtgcl", "部位A", {{"Text3", "100"}}, {}},
                                                   {"cjsl", "K0+100", {{"cdmj", "500"}, {"cscd", "100"}}, {}}});
    const std::string workbook = temporaryPath("job.xlsx");
    const Result run = roadcalc({"--job", path, "--xlsx", workbook});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const std::optional<std::vector<XlsxSheet>> sheets = readXlsx(workbook);
    // Skips only the reading of the cells; the checks on the command's status and output have been
    // made by then.
    if (!sheets)
        GTEST_SKIP() << "unzip cannot read the workbook";
    ASSERT_EQ(sheets->size(), 4u);
    const XlsxSheet &cjsl = (*sheets)[1];
    EXPECT_EQ(cjsl.name, findSheet("cjsl")->window.caption);
    EXPECT_EQ(cjsl.at(5, 1)->text, "合计");
    // The expected total is calculated from the same job, so the test needs no figure of its own.
    const SheetSummary summary = sheetSummary(jobAt(path), *findSheet("cjsl"));
    // Column 1 holds the labels, so the field in slot 0 stands in column 2, and so on.
    const int column = int(*slotOf(*findSheet("cjsl"), summary.fields.front())) + 2;
    // The total must be a formula that a spreadsheet can recalculate, stored together with a value
    // equal to the summary's.
    EXPECT_EQ(cjsl.at(5, column)->kind, XlsxCell::Formula);
    EXPECT_EQ(cjsl.at(5, column)->number, std::stod(summary.total.front()));
}

TEST(JobXlsx, names_a_section_it_leaves_out_of_the_sums_and_exits_3)
{
    const std::string path = jobFile("job.rwjob", {{"cjsl", "K0+000", {{"cdmj", "1000"}}, {}},
                                                   {"jtgcl", "K0+200", {{"Text3", "1e308"}, {"Text5", "1e308"}}, {}}});
    const std::string workbook = temporaryPath("job.xlsx");
    const Result run = roadcalc({"--job", path, "--xlsx", workbook});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "roadcalc: " + path + ", section 2 (K0+200): " + std::string(kBeyondRefusal) +
                           "; left out of the items\n");
    // A refused section gives status 3, but the workbook is written all the same.
    EXPECT_TRUE(std::filesystem::exists(workbook)) << "the workbook holds the other sections";
}

TEST(JobXlsx, a_workbook_that_cannot_be_written_gives_the_message_and_exit_2)
{
    const std::string path = jobFile("job.rwjob", {{"cjsl", "K0+000", {{"cdmj", "1000"}}, {}}});
    const std::string workbook = temporaryPath("missing") + "/job.xlsx";
    const Result run = roadcalc({"--job", path, "--xlsx", workbook});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The start and the end of the message are checked and the reason between the brackets is not,
    // since it may differ between systems.
    EXPECT_EQ(run.err.rfind("roadcalc: 无法写入文件：" + workbook + "（", 0), 0u) << run.err;
    EXPECT_TRUE(run.err.ends_with("）\n")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(workbook));
}

TEST(JobXlsx, source_date_epoch_dates_the_workbook_so_two_runs_give_the_same_bytes)
{
    const std::string path = jobFile("job.rwjob", {{"cjsl", "K0+000", {{"cdmj", "1000"}}, {}}});
    const std::string first = temporaryPath("a.xlsx");
    const std::string second = temporaryPath("b.xlsx");
    // Reaches the command because roadcalc runs it in this process. The value is 20443 whole days
    // and 24800 seconds, which is 06:53:20 on 2025-12-21.
    setEnvironment("SOURCE_DATE_EPOCH", "1766300000");
    const Result one = roadcalc({"--job", path, "--xlsx", first});
    const Result two = roadcalc({"--job", path, "--xlsx", second});
    // Taken away before any check, so that a failed one cannot leave the fixed time to later
    // tests.
    setEnvironment("SOURCE_DATE_EPOCH", "");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(contentsOf(first), contentsOf(second));
    const std::optional<std::vector<XlsxSheet>> sheets = readXlsx(first);
    if (!sheets)
        GTEST_SKIP() << "unzip cannot read the workbook";
    bool dated = false;
    // The time may stand in any cell of the last worksheet, so the test does not depend on its
    // place there.
    for (const auto &[reference, cell] : sheets->back().cells)
        dated = dated || cell.text.find("2025-12-21 06:53:20") != std::string::npos;
    EXPECT_TRUE(dated) << "the calculation sheets are headed with that time, in UTC";
}

// A file that is no job of this program: every --job command exits 2 with
// the reader's message, writes nothing and leaves the file byte for byte.
struct BadFileCase {
    const char *tag;
    std::string contents;
    // The message up to its colon, without the "roadcalc: " before it.
    std::string message;
};

void PrintTo(const BadFileCase &c, std::ostream *os) { *os << c.tag; }

class JobBadFile : public testing::TestWithParam<BadFileCase>
{};

TEST_P(JobBadFile, exits_2_with_its_message_and_leaves_it_as_it_was)
{
    const BadFileCase &c = GetParam();
    const std::string path = writeFile("bad.rwjob", c.contents);
    const std::vector<std::vector<std::string>> commands = {{"jtgcl", "--csv", "-", "--job", path},
                                                            {"--job", path, "--sheet", "jtgcl"},
                                                            {"--job", path, "--items"},
                                                            {"--job", path, "--explain"},
                                                            {"--job", path, "--xlsx", temporaryPath("bad.xlsx")}};
    for (const std::vector<std::string> &command : commands) {
        const Result run = roadcalc(command, "Text3\n100\n");
        EXPECT_EQ(run.status, 2) << command[1];
        // Holds for --csv too: the job is read before any row runs, so a bad file gives no results
        // at all.
        EXPECT_EQ(run.out, "") << command[1];
        EXPECT_NE(run.err.find("roadcalc: " + c.message), std::string::npos) << run.err;
        // Checked after each command, so the one that changed the file is the one that fails. No
        // backup may appear either, as nothing is to be saved.
        EXPECT_EQ(contentsOf(path), c.contents);
        EXPECT_FALSE(std::filesystem::exists(backupPath(path)));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, JobBadFile, testing::Values(
    BadFileCase{"not_json", "桩号,Text3\nK0,100\n", "不是工程文件："},
    BadFileCase{"cut_short", "{\"format\": \"roadworks-job\", \"version\": 1, \"sections\": [", "不是工程文件："},
    BadFileCase{"another_format", "{\"format\": \"other\", \"version\": 1}\n", "不是工程文件："},
    BadFileCase{"a_newer_version", "{\"format\": \"roadworks-job\", \"version\": 2, \"sections\": []}\n",
                "工程文件的版本 2 比本程序新，不能打开："}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(JobBadFile, a_missing_file_cannot_be_read)
{
    // To --csv a missing job is a new one to create, but a command that reads a job must refuse
    // it.
    const std::string path = temporaryPath("missing.rwjob");
    const Result run = roadcalc({"--job", path, "--items"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("roadcalc: 无法打开工程：" + path + "（"), std::string::npos) << run.err;
}

} // namespace
} // namespace roadworks
