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

namespace {

// What a sheet's text boxes are, looked up once per sheet by its fields and
// controls, the constant arrays of its table: a search of the controls for
// each field costs more than all the rest of a Calculate's set-up.
struct Boxes {
    std::vector<const Control *> controls;
    Texts defaults;
};

const Boxes &boxesOf(const CalculatorSheet &sheet)
{
    static std::mutex mutex;
    static std::map<std::pair<const std::string_view *, const Control *>, Boxes> all;
    const std::lock_guard lock(mutex);
    auto [entry, added] = all.try_emplace({sheet.fields.data(), sheet.window.controls.data()});
    Boxes &boxes = entry->second;
    if (added) {
        for (std::string_view name : sheet.fields) {
            boxes.controls.push_back(sheet.window.find(name));
            boxes.defaults.emplace_back(boxes.controls.back()->text);
        }
    }
    return boxes;
}

} // namespace

const std::vector<const Control *> &fieldControls(const CalculatorSheet &sheet) { return boxesOf(sheet).controls; }

Texts defaults(const CalculatorSheet &sheet) { return boxesOf(sheet).defaults; }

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
