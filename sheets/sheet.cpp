#include "sheets/sheet.h"

#include <algorithm>
#include <map>
#include <mutex>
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
    // Looked up once per sheet, by its fields and controls, the constant
    // arrays of its table: a search of the controls for each field costs more
    // than the copy.
    static std::mutex mutex;
    static std::map<std::pair<const std::string_view *, const Control *>, Texts> fresh;
    const std::lock_guard lock(mutex);
    auto [entry, added] = fresh.try_emplace({sheet.fields.data(), sheet.window.controls.data()});
    if (added) {
        entry->second.reserve(sheet.fields.size());
        for (std::string_view name : sheet.fields)
            entry->second.emplace_back(sheet.window.find(name)->text);
    }
    return entry->second;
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
