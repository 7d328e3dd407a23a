#include "sheets/sheet.h"

#include <algorithm>
#include <stdexcept>

namespace roadworks {

std::optional<Slot> slotOf(const CalculatorSheet &sheet, std::string_view name)
{
    const auto found = std::find(sheet.fields.begin(), sheet.fields.end(), name);
    if (found == sheet.fields.end())
        return std::nullopt;
    return static_cast<Slot>(found - sheet.fields.begin());
}

Texts defaults(const CalculatorSheet &sheet)
{
    Texts texts;
    texts.reserve(sheet.fields.size());
    for (std::string_view name : sheet.fields)
        texts.emplace_back(sheet.window.find(name)->text);
    return texts;
}

Outcome calculate(const CalculatorSheet &sheet, const Texts &texts, Record *record)
{
    if (texts.size() != sheet.fields.size())
        throw std::invalid_argument("a Calculate of " + std::string(sheet.window.name) + " needs " +
                                    std::to_string(sheet.fields.size()) + " texts, not " +
                                    std::to_string(texts.size()));
    // The steps work on a copy, so that a refusal leaves the texts as they stood.
    Outcome outcome{.texts = texts};
    try {
        Steps steps(sheet.fields, outcome.texts, outcome.read, record);
        outcome.warn = sheet.calculate(steps);
    } catch (const Refusal &refusal) {
        outcome.texts = texts;
        outcome.refusal = refusal.message;
    }
    return outcome;
}

} // namespace roadworks
