#include "jobs/job.h"

#include "sheets/catalog.h"

#include <algorithm>

namespace roadworks {
namespace {

// What a calculator sheet's table says of its inputs, read from it once: the
// texts of a freshly opened window, and the inputs' slots in name order (the
// order of a section's texts).
struct SheetInputs {
    const CalculatorSheet *sheet = nullptr;
    Texts fresh;
    std::vector<std::pair<std::string_view, Slot>> byName;
};

SheetInputs inputsOfTable(const CalculatorSheet &sheet)
{
    SheetInputs inputs{.sheet = &sheet, .fresh = defaults(sheet)};
    for (Slot slot = 0; slot < sheet.fields.size(); ++slot)
        if (!sheet.window.find(sheet.fields[slot])->result)
            inputs.byName.emplace_back(sheet.fields[slot], slot);
    std::sort(inputs.byName.begin(), inputs.byName.end());
    return inputs;
}

// The catalog's sheets are the only ones a section names.
const SheetInputs &inputsOf(const CalculatorSheet &sheet)
{
    static const std::vector<SheetInputs> every = [] {
        std::vector<SheetInputs> tables;
        for (const CalculatorSheet *known : calculatorSheets())
            tables.push_back(inputsOfTable(*known));
        return tables;
    }();
    return *std::find_if(every.begin(), every.end(), [&sheet](const SheetInputs &s) { return s.sheet == &sheet; });
}

} // namespace

const CalculatorSheet *sheetOf(const Section &section) { return findSheet(section.sheet); }

std::optional<Texts> texts(const Section &section)
{
    const CalculatorSheet *sheet = sheetOf(section);
    if (!sheet)
        return std::nullopt;
    const SheetInputs &inputs = inputsOf(*sheet);
    Texts texts = inputs.fresh;
    // Both in name order: one pass over the two.
    auto given = section.texts.begin();
    for (const auto &[name, slot] : inputs.byName) {
        while (given != section.texts.end() && std::string_view(given->first) < name)
            ++given;
        if (given == section.texts.end())
            break;
        if (given->first == name)
            texts[slot] = given->second;
    }
    return texts;
}

bool isInput(const CalculatorSheet &sheet, std::string_view name)
{
    const auto &byName = inputsOf(sheet).byName;
    const auto found = std::lower_bound(byName.begin(), byName.end(), name,
                                        [](const auto &input, std::string_view key) { return input.first < key; });
    return found != byName.end() && found->first == name;
}

Section sectionOf(const CalculatorSheet &sheet, std::string_view label, const Texts &texts)
{
    Section section{.sheet = std::string(sheet.window.name), .label = std::string(label)};
    for (Slot slot = 0; slot < sheet.fields.size() && slot < texts.size(); ++slot)
        if (!sheet.window.find(sheet.fields[slot])->result)
            section.texts.emplace(sheet.fields[slot], texts[slot]);
    return section;
}

} // namespace roadworks
