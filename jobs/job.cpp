#include "jobs/job.h"

#include "sheets/catalog.h"

namespace roadworks {

const CalculatorSheet *sheetOf(const Section &section) { return findSheet(section.sheet); }

std::optional<Texts> texts(const Section &section)
{
    const CalculatorSheet *sheet = sheetOf(section);
    if (!sheet)
        return std::nullopt;
    Texts texts = defaults(*sheet);
    for (Slot slot = 0; slot < sheet->fields.size(); ++slot) {
        if (sheet->window.find(sheet->fields[slot])->result)
            continue;
        if (const auto given = section.texts.find(std::string(sheet->fields[slot])); given != section.texts.end())
            texts[slot] = given->second;
    }
    return texts;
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
