#pragma once

#include "sheets/design.h"
#include "sheets/fields.h"
#include "sheets/steps.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// One field that Clear sets, and the text it gets (" " or empty).
struct ClearStep {
    std::string_view field;
    std::string_view text;
};

// The two orders in which a sheet's Exit brings the main window back.
enum class ExitOrder { ShowMainThenHide, HideThenShowMain };

// A calculator sheet: its window, its three commands and its calculation.
struct CalculatorSheet {
    WindowDesign window;
    std::string_view calculateButton;
    std::string_view clearButton;
    std::string_view exitButton;
    std::span<const ClearStep> clear;
    std::string_view clearFocus; // empty: the window itself takes the focus
    ExitOrder exitOrder = ExitOrder::HideThenShowMain;
    std::string_view clockLabel; // empty: the sheet has no clock
    // The steps of one Calculate on the working copy; says whether to warn.
    bool (*calculate)(Steps &steps) = nullptr;
};

// What one Calculate gives: the new texts and whether to warn, or a refusal
// whose message says why, with the texts as they stood.
struct Outcome {
    Fields fields;
    bool warn = false;
    std::string refusal;

    bool refused() const { return !refusal.empty(); }
};

// Every text box of the sheet, in its Tab order.
std::vector<std::string_view> textBoxes(const CalculatorSheet &sheet);

// The texts of a freshly opened window.
Fields defaults(const CalculatorSheet &sheet);

// One Calculate on the given texts. Fields the sheet lacks are ignored; fields
// it has but that are not given keep their design defaults.
Outcome calculate(const CalculatorSheet &sheet, const Fields &fields);

// The same Calculate into an outcome kept from one Calculate to the next, for
// callers that run many in a row (roadcalc --csv): the texts go into strings
// whose storage is already there, so a row builds no mapping of its own.
// `fields` is not `into.fields`. Given a record, the steps note in it what
// they do; a plain Calculate passes none and builds no text for it.
void calculate(const CalculatorSheet &sheet, const Fields &fields, Outcome &into, Record *record = nullptr);

} // namespace roadworks
