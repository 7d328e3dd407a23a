#pragma once

#include "sheets/design.h"
#include "sheets/fields.h"
#include "sheets/steps.h"

#include <optional>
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
    std::span<const std::string_view> fields; // the text boxes, in Tab order: one slot each
    std::string_view calculateButton;
    std::string_view clearButton;
    std::string_view exitButton;
    std::span<const ClearStep> clear;
    std::string_view clearFocus; // empty: the window itself takes the focus
    ExitOrder exitOrder = ExitOrder::HideThenShowMain;
    std::string_view clockLabel; // empty: the sheet has no clock
    // The steps of one Calculate on the working texts; says whether to warn.
    bool (*calculate)(Steps &steps) = nullptr;
};

// What one Calculate gives: the new texts and whether to warn, or a refusal
// whose message says why, with the texts as they stood; and, either way, the
// fields its steps read (results read back among them).
struct Outcome {
    Texts texts;
    bool warn = false;
    std::string refusal;
    FieldsRead read;

    bool refused() const { return !refusal.empty(); }
};

// The slot of the text box of that name, or none.
std::optional<Slot> slotOf(const CalculatorSheet &sheet, std::string_view name);

// The texts of a freshly opened window.
Texts defaults(const CalculatorSheet &sheet);

// The controls of the sheet's text boxes, by slot.
const std::vector<const Control *> &fieldControls(const CalculatorSheet &sheet);

// One Calculate on the texts, one for each of the sheet's text boxes
// (std::invalid_argument for any other number). Given a record, the steps note in it what they do; a plain Calculate
// passes none and builds no text for it.
Outcome calculate(const CalculatorSheet &sheet, const Texts &texts, Record *record = nullptr);

} // namespace roadworks
