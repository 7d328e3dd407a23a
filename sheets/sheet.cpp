#include "sheets/sheet.h"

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

Outcome calculate(const CalculatorSheet &sheet, const Fields &given)
{
    Outcome outcome{defaults(sheet)};
    for (const auto &[name, text] : given)
        if (const auto slot = outcome.fields.find(name); slot != outcome.fields.end())
            slot->second = text;

    Fields working = outcome.fields;
    try {
        Steps steps(working);
        outcome.warn = sheet.calculate(steps);
        outcome.fields = std::move(working);
    } catch (const Refusal &refusal) {
        outcome.refusal = refusal.message;
    }
    return outcome;
}

} // namespace roadworks
