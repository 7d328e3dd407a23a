#include "sheets/sheet.h"

#include <map>
#include <mutex>

namespace roadworks {

std::vector<std::string_view> textBoxes(const CalculatorSheet &sheet)
{
    std::vector<std::string_view> names;
    for (std::string_view name : sheet.window.tabOrder) {
        const Control *control = sheet.window.find(name);
        if (control && control->kind == ControlKind::TextBox)
            names.push_back(name);
    }
    return names;
}

Fields defaults(const CalculatorSheet &sheet)
{
    Fields fields;
    for (const Control &control : sheet.window.controls)
        if (control.kind == ControlKind::TextBox)
            fields.emplace(std::string(control.name), std::string(control.text));
    return fields;
}

namespace {

// The design defaults, read from the sheet's table once: roadcalc starts a
// million rows from them, and copying a mapping is cheaper than building it.
const Fields &cachedDefaults(const CalculatorSheet &sheet)
{
    static std::mutex guard;
    static std::map<const CalculatorSheet *, Fields> cache;
    const std::lock_guard lock(guard);
    const auto [slot, fresh] = cache.try_emplace(&sheet);
    if (fresh)
        slot->second = defaults(sheet);
    return slot->second;
}

} // namespace

Outcome calculate(const CalculatorSheet &sheet, const Fields &given)
{
    // Given texts over the defaults. Both mappings are in name order, so one
    // pass through them side by side finds every field given.
    const auto start = [&] {
        Fields fields = cachedDefaults(sheet);
        auto slot = fields.begin();
        for (const auto &[name, text] : given) {
            while (slot != fields.end() && slot->first < name)
                ++slot;
            if (slot != fields.end() && slot->first == name)
                slot->second = text;
        }
        return fields;
    };

    // The steps work on the one copy; a refusal, which is rare, starts again
    // from the texts as they stood.
    Outcome outcome;
    Fields working = start();
    try {
        Steps steps(working);
        outcome.warn = sheet.calculate(steps);
        outcome.fields = std::move(working);
    } catch (const Refusal &refusal) {
        outcome.refusal = refusal.message;
        outcome.fields = start();
    }
    return outcome;
}

} // namespace roadworks
