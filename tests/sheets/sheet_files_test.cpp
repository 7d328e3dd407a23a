// Every calculator sheet of the catalog has what the fuzzing and the
// robustness tests take per sheet, so that a new sheet is never skipped by
// them without a word: its fuzz target's seeds and expectations, and its
// batch of rows for roadcalc under every locale.
#include "fuzz/sheet_expectations.h"
#include "sheets/catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace roadworks {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = ROADWORKS_SOURCE_DIR;

std::string nameOf(const CalculatorSheet *sheet) { return std::string(sheet->window.name); }

TEST(EveryCalculatorSheet, has_a_folder_of_fuzz_seeds_with_a_seed_in_it)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const fs::path folder = kSource / "fuzz" / "corpus" / nameOf(sheet);
        if (!fs::is_directory(folder)) {
            ADD_FAILURE() << folder << " is missing";
            continue;
        }
        EXPECT_FALSE(fs::is_empty(folder)) << folder << " holds no seed";
    }
}

TEST(EveryCalculatorSheet, has_a_batch_of_rows_for_roadcalc)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const fs::path batch = kSource / "tests" / "robustness" / "batches" / (nameOf(sheet) + ".csv");
        if (!fs::is_regular_file(batch)) {
            ADD_FAILURE() << batch << " is missing";
            continue;
        }
        EXPECT_GT(fs::file_size(batch), 0u) << batch << " is empty";
    }
}

TEST(EveryCalculatorSheet, has_fuzz_expectations_of_its_own_result_fields)
{
    for (const CalculatorSheet *sheet : calculatorSheets()) {
        const fuzz::Expectations *expected = fuzz::expectationsOf(sheet->window.name);
        if (!expected) {
            ADD_FAILURE() << nameOf(sheet) << " has no entry in fuzz/sheet_expectations.h";
            continue;
        }

        // The results are the text boxes its window table marks as results.
        std::set<std::string_view> results;
        for (std::string_view field : sheet->fields)
            if (sheet->window.find(field)->result)
                results.insert(field);
        EXPECT_EQ(expected->results, results) << nameOf(sheet);
        for (std::string_view field : expected->testedForNegative)
            EXPECT_TRUE(results.contains(field)) << nameOf(sheet) << " tests " << field << ", not a result";
        EXPECT_FALSE(expected->refusals.empty()) << nameOf(sheet);
    }
}

TEST(EveryFolderOfFuzzSeeds, is_a_calculator_sheets_or_a_fuzz_target_of_its_own)
{
    int folders = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(kSource / "fuzz" / "corpus")) {
        const std::string name = entry.path().filename().string();
        ++folders;
        EXPECT_TRUE(entry.is_directory()) << name;
        EXPECT_TRUE(findSheet(name) || fs::is_regular_file(kSource / "fuzz" / (name + "_fuzz.cpp")))
            << "fuzz/corpus/" << name << " names no calculator sheet and has no fuzz/" << name << "_fuzz.cpp";
    }
    EXPECT_GT(folders, static_cast<int>(calculatorSheets().size()));
}

TEST(EveryFuzzExpectation, is_of_a_calculator_sheet)
{
    for (const fuzz::Expectations &expected : fuzz::everySheetsExpectations())
        EXPECT_NE(findSheet(expected.sheet), nullptr) << expected.sheet;
}

} // namespace
} // namespace roadworks
