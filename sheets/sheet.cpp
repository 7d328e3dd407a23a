#include "sheets/sheet.h"

#include <algorithm>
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

void calculate(const CalculatorSheet &sheet, const Fields &given, Outcome &into, Record *record)
{
    // Given texts over the defaults, into strings that are already there when
    // `into` holds this sheet's fields from the last Calculate. All three
    // mappings are in name order, so passes side by side find every field.
    const Fields &fresh = cachedDefaults(sheet);
    const auto sameNames = [&] {
        return into.fields.size() == fresh.size() &&
               std::equal(fresh.begin(), fresh.end(), into.fields.begin(),
                          [](const auto &a, const auto &b) { return a.first == b.first; });
    };
    const auto start = [&] {
        if (sameNames()) {
            for (auto slot = into.fields.begin(); const auto &[name, text] : fresh) {
                slot->second = text;
                ++slot;
            }
        } else {
            into.fields = fresh;
        }
        auto slot = into.fields.begin();
        for (const auto &[name, text] : given) {
            while (slot != into.fields.end() && slot->first < name)
                ++slot;
            if (slot != into.fields.end() && slot->first == name)
                slot->second = text;
        }
    };

    // A refusal, which is rare, lays the texts out again as they stood.
    into.warn = false;
    into.refusal.clear();
    start();
    try {
        Steps steps(into.fields, record);
        into.warn = sheet.calculate(steps);
    } catch (const Refusal &refusal) {
        into.refusal = refusal.message;
        start();
    }
}

Outcome calculate(const CalculatorSheet &sheet, const Fields &given)
{
    Outcome outcome;
    calculate(sheet, given, outcome);
    return outcome;
}

} // namespace roadworks
