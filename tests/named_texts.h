#pragma once

// The tests name fields as the tables do ("cdmj"), not by slot: a sheet's
// texts by name, and one Calculate on texts typed by name.

#include "sheets/sheet.h"

#include <map>
#include <stdexcept>
#include <string>

namespace roadworks {

// Texts by field name: {{"cdmj", "1000"}, {"cscd", "200"}}.
using Named = std::map<std::string, std::string, std::less<>>;

// The texts of a fresh window with these typed over its defaults. A name the
// sheet lacks is a fault of the test.
inline Texts typedOver(const CalculatorSheet &sheet, const Named &typed)
{
    Texts texts = defaults(sheet);
    for (const auto &[name, text] : typed) {
        const std::optional<Slot> slot = slotOf(sheet, name);
        if (!slot)
            throw std::invalid_argument(std::string(sheet.window.name) + " has no field " + name);
        texts[*slot] = text;
    }
    return texts;
}

// Every slot's text under its field's name.
inline Named named(const CalculatorSheet &sheet, const Texts &texts)
{
    Named all;
    for (Slot slot = 0; slot < texts.size(); ++slot)
        all.emplace(std::string(sheet.fields[slot]), texts[slot]);
    return all;
}

// An outcome with its texts by name.
struct NamedOutcome {
    Named fields;
    bool warn = false;
    std::string refusal;

    bool refused() const { return !refusal.empty(); }
};

// One Calculate of a fresh window after the typing.
inline NamedOutcome calculateNamed(const CalculatorSheet &sheet, const Named &typed)
{
    const Outcome outcome = calculate(sheet, typedOver(sheet, typed));
    return {named(sheet, outcome.texts), outcome.warn, outcome.refusal};
}

} // namespace roadworks
