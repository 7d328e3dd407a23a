// The quiet notes a Calculate puts beside the inputs it read: a text read only
// in part, and a thickness in metres that looks typed in centimetres.
#include "calculation_sheet_lines.h"
#include "sheet_cases.h"

#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "sheets/field_names.h"
#include "sheets/input_notes.h"
#include "tests/named_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace roadworks {
namespace {

using cases::with;

// The notes of one Calculate, as words by field name.
std::map<std::string, std::string> notesOf(std::string_view sheetName, const Named &typed)
{
    // The name must be one that findSheet knows, since its result is dereferenced at once.
    const CalculatorSheet &sheet = *findSheet(sheetName);
    const Texts given = typedOver(sheet, typed);
    std::map<std::string, std::string> words;
    // The notes need both the texts and what the calculation read of them, so the sheet is
    // calculated first. Only a field with a note enters the map, which makes an empty map mean no
    // notes at all.
    for (const InputNote &note : InputNotes(sheet).of(given, calculate(sheet, given).read))
        words.emplace(sheet.fields[note.slot], note.words());
    return words;
}

struct NotesCase {
    const char *tag;
    const char *sheet;
    Named typed;
    // Compared as a whole map, so a field left out here must get no note.
    std::map<std::string, std::string> expected;
};

void PrintTo(const NotesCase &c, std::ostream *os) { *os << c.tag; }

class InputNotesOfACalculate : public ::testing::TestWithParam<NotesCase>
{};

TEST_P(InputNotesOfACalculate, name_the_inputs_read_in_part_or_thick_as_centimetres)
{
    const NotesCase &c = GetParam();
    EXPECT_EQ(notesOf(c.sheet, c.typed), c.expected);
}

// Used as it stands, this base must give no note, which the first case checks. A note in another
// cjsl case then comes from the texts laid over it.
const Named kCjsl = {{"cdmj", "1000"}, {"cscd", "200"}, {"rxdmj", "500"}, {"zbpscd", "100"}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InputNotesOfACalculate, ::testing::Values(
    NotesCase{"whole_numbers_and_defaults_get_none", "cjsl", kCjsl, {}},
    NotesCase{"a_number_as_a_spreadsheet_shows_it", "cjsl", with(kCjsl, {{"cscd", "1,835.60"}}),
              {{"cscd", "按 1 计算"}}},
    NotesCase{"full_width_digits_read_entirely", "cjsl", with(kCjsl, {{"cscd", "２００．５"}}), {}},
    NotesCase{"blank_inputs_read_as_zero_by_design", "cjsl", with(kCjsl, {{"cdmj", " "}, {"zbpscd", ""}}), {}},
    NotesCase{"a_thickness_above_a_metre", "cjsl", with(kCjsl, {{"xlsdw", "3.5"}}),
              {{"xlsdw", "厚度 3.5 米？厘米请换算为米"}}},
    NotesCase{"a_thickness_of_a_metre_is_no_question", "cjsl", with(kCjsl, {{"xlsdw", "1"}}), {}},
    NotesCase{"a_road_structure_thickness_above_a_metre", "tsldcl", {{"Text6", "50"}},
              {{"Text6", "厚度 50 米？厘米请换算为米"}}},
    NotesCase{"a_thickness_in_part_and_above_a_metre", "dl2", {{"Text5", "3.5cm"}},
              {{"Text5", "按 3.5 计算；厚度 3.5 米？厘米请换算为米"}}},
    NotesCase{"an_area_above_a_metre_is_no_thickness", "dl2", {{"Text2", "1260"}}, {}},
    NotesCase{"inputs_no_step_reads_get_none", "cjsl", with(kCjsl, {{"dbdw", "abc"}, {"sjdw", "5"}}), {}},
    NotesCase{"text_typed_into_a_result_gets_none", "cjsl", with(kCjsl, {{"pssl", "abc"}}), {}}
), [](const auto &info) { return std::string(info.param.tag); });
// clang-format on

TEST(InputNotes, say_what_the_text_can_be_read_as_in_a_message)
{
    const CalculatorSheet &sheet = *findSheet("cjsl");
    const InputNotes notes(sheet);
    // The three texts draw three forms of message: cscd is read only in part, xlsdw is only
    // suspiciously thick, and zlsdw is both, its two remarks joined by "；".
    const Texts given = typedOver(sheet, with(kCjsl, {{"cscd", "1,835.60"}, {"xlsdw", "3.5"}, {"zlsdw", "6.5厘米"}}));
    std::vector<std::string> messages;
    for (const InputNote &note : notes.of(given, calculate(sheet, given).read))
        messages.push_back(notes.message(given, note));
    // Comparing vectors checks the order of the messages along with their wording.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "侧石长度：“1,835.60” 只能读作 1", "车行道 细粒式沥青 厚度（米）：“3.5”，厚度 3.5 米？厘米请换算为米",
                  "车行道 中粒式沥青 厚度（米）：“6.5厘米” 只能读作 6.5；厚度 6.5 米？厘米请换算为米"}));
}

// The steps are the one answer to what a Calculate read: with text that no
// number begins in every input, the noted fields are exactly those whose
// lines the calculation sheet lists under 输入.
TEST(InputNotes, of_every_sheet_are_the_inputs_its_calculation_sheet_lists_as_read)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        Texts given = defaults(*sheet);
        // Results keep their defaults and the other slots get a text that reads as 0. The result
        // of find is dereferenced, so each field of a sheet must name a control of its window.
        for (Slot slot = 0; slot < given.size(); ++slot)
            if (!sheet->window.find(sheet->fields[slot])->result)
                given[slot] = "abc";
        // One call gives both the sheet's text and what was read, so the two sets below describe
        // the same run.
        const Explained explained = explain(*sheet, given, "—");
        std::set<std::string> listed;
        for (const std::string &line : testing::sectionLines(explained.text, "输入"))
            listed.insert(line.substr(0, line.find("：abc（按 0 计算）")));
        std::set<std::string> noted;
        for (const InputNote &note : InputNotes(*sheet).of(given, explained.outcome.read)) {
            EXPECT_TRUE(note.partlyRead) << sheet->fields[note.slot];
            // The listed lines begin with quantity names, so the slots are turned into the same
            // names before the sets are compared.
            noted.insert(quantityName(sheet->window, sheet->fields[note.slot]));
        }
        // Two empty sets would compare equal, so a sheet without a single note has to fail here.
        EXPECT_FALSE(noted.empty()) << sheet->window.name;
        EXPECT_EQ(noted, listed) << sheet->window.name;
    }
}

} // namespace
} // namespace roadworks
