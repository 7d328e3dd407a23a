// The job file: what is written reads back as the same job and writes the
// same bytes; what a reader does not know survives; anything else is refused.

#include "jobs/job_file.h"
#include "jobs/plain_job.h"
#include "sheets/catalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace roadworks {
namespace {

// Holds texts that a careless writer or reader would change: a line break and quotes in the note,
// spaces round a number, full-width digits and Chinese labels. The round trips below compare
// against it, so each has to come back byte for byte.
Job twoSectionJob()
{
    Job job;
    job.header = {.name = "人民路改造",
                  .number = "RW-2026-07",
                  .preparer = "张三",
                  .checker = "李四",
                  .date = "2026-12-21",
                  .note = "第一期\n含\"引号\""};
    job.sections.push_back(
        {.sheet = "cjsl",
         .label = "K0+000～K0+180",
         .texts = {{"cdmj", "1260"}, {"cscd", "360"}, {"rxdmj", "540"}, {"zbpscd", "360"}, {"xlsdw", " 0.04 "}}});
    job.sections.push_back({.sheet = "dl2", .label = "桥头", .texts = {{"Text1", "１２．５"}}});
    return job;
}

// No file is opened: the name is what the refusals below quote, so changing it here changes their
// expected messages too.
JobRead read(std::string_view bytes) { return readJob(bytes, "道路.rwjob"); }

TEST(JobFile, writes_the_format_version_header_and_each_inputs_text_in_tab_order)
{
    Job job;
    job.header.date = "2026-12-21";
    job.sections.push_back({.sheet = "cjsl", .label = "K0", .texts = {{"zbpscd", "360"}, {"cdmj", "1260"}}});
    // The exact layout, two spaces for each level: empty header texts are written as "" and not
    // left out, and the raw string closes after a line break, so the file has to end with one.
    EXPECT_EQ(writeJob(job), R"({
  "format": "roadworks-job",
  "version": 1,
  "job": {
    "name": "",
    "number": "",
    "preparer": "",
    "checker": "",
    "date": "2026-12-21",
    "note": ""
  },
  "sections": [
    {
      "sheet": "cjsl",
      "label": "K0",
      "texts": {
        "cdmj": "1260",
        "zbpscd": "360"
      }
    }
  ]
}
)");
}

TEST(JobFile, a_job_written_and_read_is_the_same_job_and_writes_the_same_bytes)
{
    const Job job = twoSectionJob();
    const std::string bytes = writeJob(job);
    const JobRead again = read(bytes);
    ASSERT_TRUE(again.job) << again.refusal;
    // Equal jobs alone would not show a change of layout, and equal bytes alone would not show a
    // text lost on the way in both directions, so the job and the bytes are both compared.
    EXPECT_EQ(*again.job, job);
    EXPECT_TRUE(again.notes.empty());
    EXPECT_EQ(writeJob(*again.job), bytes);
}

TEST(JobFile, keeps_what_it_does_not_know_at_every_level_and_says_so_once)
{
    // Seven places are unknown here: "later", the header's "client", then "kerbType", "xlslqsl"
    // and "photo" in section 1, and in section 2 the sheet "bridge" and "deck". "xlslqsl" is a
    // result of cjsl, and a result counts as unknown in a file. The "span" of an unknown sheet is
    // not counted by itself, as the sheet's own entry covers it.
    const std::string file = R"({"format": "roadworks-job", "version": 1, "later": {"b": [1, 2.5, null]},
        "job": {"name": "甲", "client": "区建设局"},
        "sections": [
          {"sheet": "cjsl", "label": "K0", "texts": {"cdmj": "10", "kerbType": "花岗岩", "xlslqsl": "99"},
           "photo": "k0.jpg"},
          {"sheet": "bridge", "label": "桥", "texts": {"span": "20"}, "deck": {"t": 0.3}}
        ]})";
    const JobRead first = read(file);
    ASSERT_TRUE(first.job) << first.refusal;
    // One note for the whole file, whatever the number of places. It names the first five, which
    // the loop looks for, and then gives the count of all seven.
    ASSERT_EQ(first.notes.size(), 1u);
    for (const std::string place : {"\"later\"", "\"job\".\"client\"", "第 1 段的字段 \"kerbType\"",
                                    "第 1 段的字段 \"xlslqsl\"", "第 1 段的 \"photo\""})
        EXPECT_NE(first.notes[0].find(place), std::string::npos) << place << " in " << first.notes[0];
    EXPECT_NE(first.notes[0].find("等 7 处"), std::string::npos) << first.notes[0];

    const std::string written = writeJob(*first.job);
    // The kept values are sought in the writer's layout, not the file's: the one-line "later"
    // comes out indented at its depth, while its numbers and null stay as they were.
    for (const std::string kept : {"\"later\": {\n    \"b\": [\n      1,\n      2.5,\n      null",
                                   "\"client\": \"区建设局\"", "\"kerbType\": \"花岗岩\"", "\"photo\": \"k0.jpg\"",
                                   "\"sheet\": \"bridge\"", "\"span\": \"20\"", "\"deck\": {\n        \"t\": 0.3"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << " in\n" << written;
    const JobRead second = read(written);
    ASSERT_TRUE(second.job) << second.refusal;
    EXPECT_EQ(*second.job, *first.job);
    ASSERT_EQ(second.notes.size(), 1u); // the places in the order written: known keys first
    EXPECT_NE(second.notes[0].find("等 7 处"), std::string::npos) << second.notes[0];
    // Once written by writeJob, a file no longer changes when it is read and written again, even
    // with unknown keys in it.
    EXPECT_EQ(writeJob(*second.job), written);
}

TEST(JobFile, a_section_gives_its_sheets_full_texts_with_defaults_for_what_it_leaves_out)
{
    // One input, one result and one name that cjsl does not have; only the input may reach the
    // texts.
    const Section section{.sheet = "cjsl", .texts = {{"cdmj", "1260"}, {"xlslqsl", "99"}, {"other", "1"}}};
    const CalculatorSheet &cjsl = *findSheet("cjsl");
    Texts expected = defaults(cjsl);
    // slotOf gives something to dereference, which is right only for a name the sheet has.
    expected[*slotOf(cjsl, "cdmj")] = "1260";
    EXPECT_EQ(texts(section), expected); // a result in the file is never taken for one
    // Without a known sheet there are no slots to fill, so the answer is nullopt and not an empty
    // set of texts.
    EXPECT_EQ(texts(Section{.sheet = "bridge"}), std::nullopt);

    Texts typed = defaults(cjsl);
    typed[*slotOf(cjsl, "cscd")] = "360";
    // pssl is a result. Typing into its slot shows that sectionOf drops results, so that a saved
    // section holds inputs alone.
    typed[*slotOf(cjsl, "pssl")] = "360";
    const Section made = sectionOf(cjsl, "K1", typed);
    EXPECT_EQ(made.texts.size(), 13u); // cjsl's inputs: two lengths, two areas, nine thicknesses
    EXPECT_EQ(made.texts.count("pssl"), 0u);
    // What comes back from the section has cscd as typed and the slot of pssl at its default
    // again, hence a second expectation that leaves pssl out.
    Texts inputsOnly = defaults(cjsl);
    inputsOnly[*slotOf(cjsl, "cscd")] = "360";
    EXPECT_EQ(texts(made), inputsOnly);
}

// A file that is not a job this program can open, and the start of what it is
// told.
struct Refusal {
    const char *tag;
    std::string bytes;
    // The whole refusal, compared for equality, so a change of wording, of a byte position or of a
    // bracket has to be made here as well.
    std::string message;
};

void PrintTo(const Refusal &c, std::ostream *os) { *os << c.tag; }

class Refusals : public testing::TestWithParam<Refusal>
{};

// The cases also fix which check speaks first: with version 2 the file is told to be too new
// although its "job" is an array and its "sections" a number, so the version is judged before the
// shape of the rest. A number out of range is quoted by its first 40 characters and its line.
TEST_P(Refusals, give_no_job_and_say_why_in_chinese)
{
    const JobRead got = read(GetParam().bytes);
    EXPECT_FALSE(got.job);
    // A refused file gives its refusal alone, with no note about kept content beside it.
    EXPECT_TRUE(got.notes.empty());
    EXPECT_EQ(got.refusal, GetParam().message);
}

// Ends after a comma and a space, so a case goes on with its next key and closes the brace itself.
// It is 42 bytes long, and the positions in the messages count on that: "cut_short" adds 8 bytes
// and fails at byte 51, just past its end; "not_utf8" adds 17 bytes before its first bad one, byte
// 60.
const std::string kHead = R"({"format": "roadworks-job", "version": 1, )";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Refusals, testing::Values(
    Refusal{"empty", "", "不是工程文件：道路.rwjob（不是 JSON：第 1 个字节处出错）"},
    Refusal{"not_json", "工程\n", "不是工程文件：道路.rwjob（不是 JSON：第 1 个字节处出错）"},
    Refusal{"cut_short", kHead + R"("job": {)", "不是工程文件：道路.rwjob（不是 JSON：第 51 个字节处出错）"},
    Refusal{"not_utf8", kHead + "\"job\": {\"name\": \"\xB5\xC0\xC2\xB7\"}, \"sections\": []}",
            "不是工程文件：道路.rwjob（不是 UTF-8 文本：第 60 个字节）"},
    Refusal{"an_array", "[1, 2]", "不是工程文件：道路.rwjob（不是 JSON 对象）"},
    Refusal{"no_format", R"({"version": 1, "job": {}, "sections": []})",
            "不是工程文件：道路.rwjob（没有 \"format\": \"roadworks-job\"）"},
    Refusal{"another_format", R"({"format": "spreadsheet", "version": 1, "job": {}, "sections": []})",
            "不是工程文件：道路.rwjob（没有 \"format\": \"roadworks-job\"）"},
    Refusal{"newer_version", R"({"format": "roadworks-job", "version": 2, "job": [], "sections": 7})",
            "工程文件的版本 2 比本程序新，不能打开：道路.rwjob"},
    Refusal{"version_as_text", R"({"format": "roadworks-job", "version": "1", "job": {}, "sections": []})",
            "不是工程文件：道路.rwjob（\"version\" 应为整数）"},
    Refusal{"version_zero", R"({"format": "roadworks-job", "version": 0, "job": {}, "sections": []})",
            "不是工程文件：道路.rwjob（版本 0 不存在）"},
    Refusal{"no_sections", kHead + R"("job": {}})", "不是工程文件：道路.rwjob（缺少 \"sections\"）"},
    Refusal{"no_header", kHead + R"("sections": []})", "不是工程文件：道路.rwjob（缺少 \"job\"）"},
    Refusal{"header_not_an_object", kHead + R"("job": "甲", "sections": []})",
            "不是工程文件：道路.rwjob（\"job\" 应为对象）"},
    Refusal{"name_a_number", kHead + R"("job": {"name": 3}, "sections": []})",
            "不是工程文件：道路.rwjob（\"job\".\"name\" 应为字符串）"},
    Refusal{"sections_an_object", kHead + R"("job": {}, "sections": {}})",
            "不是工程文件：道路.rwjob（\"sections\" 应为数组）"},
    Refusal{"section_without_sheet", kHead + R"("job": {}, "sections": [{"label": "K0"}]})",
            "不是工程文件：道路.rwjob（第 1 段缺少 \"sheet\"）"},
    Refusal{"text_a_number", kHead + R"("job": {}, "sections": [{"sheet": "cjsl"}, {"sheet": "cjsl", "texts": {"cdmj": 1260}}]})",
            "不是工程文件：道路.rwjob（第 2 段的 \"texts\".\"cdmj\" 应为字符串）"},
    Refusal{"nested_too_deep", kHead + R"("job": {}, "sections": [], "x": )" + std::string(200, '[') + std::string(200, ']') + "}",
            "不是工程文件：道路.rwjob（嵌套超过 100 层）"},
    Refusal{"a_number_too_large", kHead + "\"job\": {},\n\"sections\": [], \"x\": 1" + std::string(400, '0') + "}",
            "不是工程文件：道路.rwjob（数值超出范围：1" + std::string(39, '0') + "…（第 2 行））"}
));
// clang-format on

TEST(JobFile, opens_a_section_of_a_sheet_it_does_not_know_and_keeps_it_out_of_the_calculations)
{
    const JobRead got =
        read(kHead + R"("job": {}, "sections": [{"sheet": "bridge", "label": "桥", "texts": {"span": "20"}}]})");
    ASSERT_TRUE(got.job) << got.refusal;
    EXPECT_EQ(got.job->sections.at(0).sheet, "bridge");
    EXPECT_EQ(got.job->sections.at(0).texts.at("span"), "20");
    // Compares the whole list: exactly one note, naming the sheet and not its "span", and with no
    // count because there is only one place.
    EXPECT_EQ(got.notes, std::vector<std::string>{
                             "本程序不认识的内容已原样保留，保存时照样写回：第 1 段的计算表 \"bridge\"（不参与计算）"});
}

// The same UTF-8 bytes for the one pass over a file as writeJob writes it
// and for the general reader: whether the pass takes them; what it takes,
// the general reader reads as the same job.
struct Spelling {
    const char *tag;
    std::string bytes;
    bool plain; // the one pass takes it
};

void PrintTo(const Spelling &c, std::ostream *os) { *os << c.tag; }

class Spellings : public testing::TestWithParam<Spelling>
{};

TEST_P(Spellings, read_in_one_pass_give_what_the_general_reader_gives)
{
    const std::optional<Job> plain = readPlainJob(GetParam().bytes);
    const JobRead general = readJobGenerally(GetParam().bytes, "道路.rwjob");
    // Checked in both directions, so a pass that grows stricter or more lenient fails here even
    // where readJob would give the same job.
    EXPECT_EQ(plain.has_value(), GetParam().plain);
    if (plain) {
        ASSERT_TRUE(general.job) << general.refusal;
        EXPECT_EQ(*plain, *general.job);
        // The pass returns a job and has no way to give notes, so it may take only a file about
        // which there is nothing to note.
        EXPECT_TRUE(general.notes.empty());
    }
    // Whichever reader did the work, the caller has to see the general reader's job, refusal and
    // notes. From here on the name read means this result and hides the helper of that name.
    const JobRead read = readJob(GetParam().bytes, "道路.rwjob");
    EXPECT_EQ(read.job, general.job);
    EXPECT_EQ(read.refusal, general.refusal);
    EXPECT_EQ(read.notes, general.notes);
}

// Made by the writer itself, so the cases built on it, whole, with a mark in front, cut in half or
// with something after it, follow when the layout changes.
const std::string kWritten = writeJob(twoSectionJob());
const std::string kSection = R"({"sheet": "cjsl", "label": "K0", "texts": {"cdmj": "1260", "cscd": "360"}})";
// Puts the text between the brackets as it stands, so a case can pass a broken section, or one
// with a comma after it.
std::string jobWith(const std::string &section)
{
    return kHead + R"("job": {"name": "甲"}, "sections": [)" + section + "]}";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Spellings, testing::Values(
    Spelling{"as_written", kWritten, true},
    Spelling{"with_a_byte_order_mark", "\xEF\xBB\xBF" + kWritten, true},
    Spelling{"on_one_line", jobWith(kSection), true},
    Spelling{"with_every_kind_of_white_space", " \t\r\n" + jobWith(kSection) + "\n\n", true},
    Spelling{"no_sections", kHead + R"("job": {}, "sections": []})", true},
    Spelling{"a_section_with_its_sheet_alone", jobWith(R"({"sheet": "dl2"})"), true},
    Spelling{"texts_in_name_order", jobWith(R"({"sheet": "cjsl", "texts": {"zbpscd": "1", "cdmj": "2"}, "label": "K"})"), true},
    Spelling{"escapes", jobWith(R"({"sheet": "cjsl", "label": "\"K\\0\/1\b\f\n\r\t", "texts": {}})"), true},
    Spelling{"a_unicode_escape", jobWith(R"({"sheet": "cjsl", "label": "\u6865", "texts": {}})"), false},
    Spelling{"a_bad_escape", jobWith(R"({"sheet": "cjsl", "label": "\x", "texts": {}})"), false},
    Spelling{"a_line_break_in_a_string", jobWith("{\"sheet\": \"cjsl\", \"label\": \"K\n0\"}"), false},
    Spelling{"the_sheet_after_the_texts", jobWith(R"({"texts": {"cdmj": "2"}, "sheet": "cjsl"})"), false},
    Spelling{"a_label_twice", jobWith(R"({"sheet": "cjsl", "label": "甲", "label": "乙"})"), false},
    Spelling{"a_text_twice", jobWith(R"({"sheet": "cjsl", "texts": {"cdmj": "1", "cdmj": "2"}})"), false},
    Spelling{"a_name_twice", kHead + R"("job": {"name": "甲", "name": "乙"}, "sections": []})", false},
    Spelling{"sections_before_the_header", kHead + R"("sections": [], "job": {}})", false},
    Spelling{"version_before_format", R"({"version": 1, "format": "roadworks-job", "job": {}, "sections": []})", false},
    Spelling{"an_unknown_key", kHead + R"("job": {}, "sections": [], "later": 1})", false},
    Spelling{"an_unknown_sheet", jobWith(R"({"sheet": "bridge", "texts": {"span": "20"}})"), false},
    Spelling{"a_result_among_the_texts", jobWith(R"({"sheet": "cjsl", "texts": {"xlslqsl": "99"}})"), false},
    Spelling{"a_field_of_another_sheet", jobWith(R"({"sheet": "cjsl", "texts": {"Text1": "9"}})"), false},
    Spelling{"version_written_1_0", R"({"format": "roadworks-job", "version": 1.0, "job": {}, "sections": []})", false},
    Spelling{"a_newer_version", R"({"format": "roadworks-job", "version": 2, "job": {}, "sections": []})", false},
    Spelling{"another_format", R"({"format": "roadworks", "version": 1, "job": {}, "sections": []})", false},
    Spelling{"a_text_that_is_a_number", jobWith(R"({"sheet": "cjsl", "texts": {"cdmj": 1260}})"), false},
    Spelling{"cut_short", kWritten.substr(0, kWritten.size() / 2), false},
    Spelling{"something_after_the_job", kWritten + "{}", false},
    Spelling{"a_trailing_comma", jobWith(kSection + ","), false}
));
// clang-format on

TEST(JobFile, a_large_job_of_every_sheet_is_read_in_one_pass_as_it_was_written)
{
    Job job = twoSectionJob();
    // Texts that need an escape when written (quotes, a backslash, a tab) stand among some that
    // need none, with full-width digits and an empty one.
    const std::string kinds[] = {"1260", "０．０４", "K0+\"100\"", "\\", "路\t面", "/", ""};
    for (int i = 0; i < 400; ++i) {
        // Takes the sheets in turn, so all of them appear as long as there are no more than 400.
        const CalculatorSheet &sheet = *calculatorSheets()[std::size_t(i) % calculatorSheets().size()];
        Texts typed = defaults(sheet);
        // The kind moves on with the section and the slot, and the section's number is put after
        // it: section 8, slot 3 gives 11 % 7 = 4, the text with a tab, followed by 8. Results get
        // texts too, which sectionOf then drops.
        for (Slot slot = 0; slot < typed.size(); ++slot)
            typed[slot] = kinds[(std::size_t(i) + slot) % std::size(kinds)] + std::to_string(i);
        job.sections.push_back(sectionOf(sheet, kinds[std::size_t(i) % std::size(kinds)], typed));
    }
    const std::string bytes = writeJob(job);
    const std::optional<Job> plain = readPlainJob(bytes);
    // readJob would hide a refusal by the pass, since the general reader would still give the job;
    // so the pass is called directly.
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, job);
    EXPECT_EQ(readJobGenerally(bytes, "道路.rwjob").job, job);
}

// Looking through all the earlier keys for each new one would take about 5 × 10^11 comparisons
// here, so a change in how the reader finds a key given twice, or how the writer puts keys out,
// can make this test endless.
TEST(JobFile, a_million_keys_in_one_object_are_all_kept_in_their_order_and_written_back)
{
    constexpr int kKeys = 1'000'000;
    std::string file = kHead + R"("job": {}, "sections": [])";
    for (int i = 0; i < kKeys; ++i)
        file += ", \"k" + std::to_string(i) + "\": " + std::to_string(i % 7);
    file += "}";
    const JobRead first = read(file);
    ASSERT_TRUE(first.job) << first.refusal;
    ASSERT_EQ(first.job->unknown.size(), std::size_t(kKeys));
    // Kept keys stand in a list in the order of the file, each with its value as JSON text: 123456
    // % 7 is 4.
    EXPECT_EQ(first.job->unknown[123'456], (std::pair<std::string, std::string>("k123456", "4")));
    EXPECT_EQ(first.job->unknown.back().first, "k999999");
    ASSERT_EQ(first.notes.size(), 1u);
    // Five names and the count, so the note stays short however many keys there are.
    EXPECT_NE(first.notes[0].find("\"k0\"、\"k1\"、\"k2\"、\"k3\"、\"k4\" 等 1000000 处"), std::string::npos);
    const std::string written = writeJob(*first.job);
    const JobRead second = read(written);
    ASSERT_TRUE(second.job) << second.refusal;
    EXPECT_EQ(*second.job, *first.job);
    EXPECT_EQ(writeJob(*second.job), written);
}

// A key given twice in an object the reader reads (the root, the header, a
// section, its texts) counts once, at its first place, with its last value,
// as the JSON library takes it; a value kept without being known keeps both,
// as the file had them.
struct Twice {
    const char *tag;
    std::string bytes;
    // Gets the job as read. A failed EXPECT inside it counts against the case that is running.
    std::function<void(const Job &)> check;
    std::string written; // in the bytes written, if anything
};

void PrintTo(const Twice &c, std::ostream *os) { *os << c.tag; }

class KeysTwice : public testing::TestWithParam<Twice>
{};

// For a kept key at the root, "later": 1, "more": 2, "later": [3] gives "later" with [3] and then
// "more" with 2: the place of the first and the value of the last. An object given twice is
// replaced and not merged, so a second "job" with only a note leaves the name of the first one
// empty.
TEST_P(KeysTwice, count_once_with_the_last_value_where_the_reader_reads_them)
{
    const JobRead got = read(GetParam().bytes);
    ASSERT_TRUE(got.job) << got.refusal;
    GetParam().check(*got.job);
    const std::string written = writeJob(*got.job);
    EXPECT_NE(written.find(GetParam().written), std::string::npos) << written;
    // The written file holds each known key once, and reading it again must give the same job,
    // including the repeats inside a kept value.
    EXPECT_EQ(read(written).job, got.job);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, KeysTwice, testing::Values(
    Twice{"header", kHead + R"("job": {"name": "甲", "name": "乙"}, "sections": []})",
          [](const Job &job) { EXPECT_EQ(job.header.name, "乙"); }, "\"name\": \"乙\""},
    Twice{"header_at_the_root", kHead + R"("job": {"name": "甲"}, "sections": [], "job": {"note": "乙"}})",
          [](const Job &job) { EXPECT_EQ(job.header, JobHeader{.note = "乙"}); }, "\"note\": \"乙\""},
    Twice{"sections_at_the_root", kHead + R"("job": {}, "sections": [{"sheet": "cjsl"}], "sections": []})",
          [](const Job &job) { EXPECT_TRUE(job.sections.empty()); }, "\"sections\": []"},
    Twice{"a_text", kHead + R"("job": {}, "sections": [{"sheet": "cjsl", "texts": {"cdmj": "1", "cscd": "2", "cdmj": "3"}}]})",
          [](const Job &job) { EXPECT_EQ(job.sections.at(0).texts, (std::map<std::string, std::string>{{"cdmj", "3"}, {"cscd", "2"}})); },
          "\"cdmj\": \"3\""},
    Twice{"a_sheet", kHead + R"("job": {}, "sections": [{"sheet": "bridge", "label": "K0", "sheet": "cjsl"}]})",
          [](const Job &job) { EXPECT_EQ(job.sections.at(0).sheet, "cjsl"); }, "\"sheet\": \"cjsl\""},
    Twice{"a_kept_key", kHead + R"("job": {}, "sections": [], "later": 1, "more": 2, "later": [3]})",
          [](const Job &job) { EXPECT_EQ(job.unknown, (UnknownKeys{{"later", "[3]"}, {"more", "2"}})); },
          "\"later\": [\n    3\n  ],\n  \"more\": 2"},
    Twice{"inside_a_kept_value", kHead + R"("job": {}, "sections": [], "later": {"a": 1, "b": 2, "a": 3}})",
          [](const Job &job) { EXPECT_EQ(job.unknown, (UnknownKeys{{"later", R"({"a":1,"b":2,"a":3})"}})); },
          "\"later\": {\n    \"a\": 1,\n    \"b\": 2,\n    \"a\": 3\n  }"}
));
// clang-format on

TEST(JobFile, reads_a_file_with_a_byte_order_mark_and_writes_it_without)
{
    const std::string bytes = writeJob(twoSectionJob());
    // The three bytes of the UTF-8 mark. The writer gives back the bytes without them, so opening
    // and saving such a file shortens it by three.
    const JobRead got = read("\xEF\xBB\xBF" + bytes);
    ASSERT_TRUE(got.job) << got.refusal;
    EXPECT_EQ(writeJob(*got.job), bytes);
}

} // namespace
} // namespace roadworks
