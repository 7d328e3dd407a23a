#pragma once

#include "sheets/design.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// A field's place among its sheet's text boxes in Tab order.
using Slot = std::size_t;

// A sheet's whole state: the text of each text box, in UTF-8, in Tab order.
using Texts = std::vector<std::string>;

// The most text boxes a sheet has room for, so that a set of its slots is a
// bit each and costs a Calculate nothing to keep.
inline constexpr std::size_t kMaxSlots = 64;
using SlotSet = std::bitset<kMaxSlots>;

// The fields a Calculate's steps read (results read back among them), those
// of them whose text readnum reads only in part, and the number each gave
// (for a copied field, the number its text reads as).
struct FieldsRead {
    SlotSet all;
    SlotSet inPart;
    std::array<double, kMaxSlots> value{};
};

// The names of a sheet's text boxes in Tab order, read from its table when
// the program is compiled. A calculation names its fields through them, and a
// name the table lacks does not compile.
template <std::size_t N>
struct FieldNames {
    static_assert(N <= kMaxSlots, "a sheet has more text boxes than a set of slots holds");
    std::array<std::string_view, N> names;

    consteval Slot operator[](std::string_view name) const
    {
        for (Slot slot = 0; slot < N; ++slot)
            if (names[slot] == name)
                return slot;
        throw std::logic_error("a calculation names a field its sheet lacks");
    }
};

// Whether the control of that name is a text box.
constexpr bool isTextBox(std::span<const Control> controls, std::string_view name)
{
    for (const Control &control : controls)
        if (control.name == name)
            return control.kind == ControlKind::TextBox;
    return false;
}

// How many of the controls in the Tab order are text boxes.
constexpr std::size_t countTextBoxes(std::span<const Control> controls, std::span<const std::string_view> tabOrder)
{
    std::size_t count = 0;
    for (std::string_view name : tabOrder)
        count += isTextBox(controls, name) ? 1 : 0;
    return count;
}

// The N text boxes in the Tab order, in that order.
template <std::size_t N>
constexpr FieldNames<N> textBoxesIn(std::span<const Control> controls, std::span<const std::string_view> tabOrder)
{
    FieldNames<N> fields{};
    std::size_t slot = 0;
    for (std::string_view name : tabOrder)
        if (isTextBox(controls, name))
            fields.names[slot++] = name;
    return fields;
}

// The text boxes of a table, in its Tab order.
template <const auto &Controls, const auto &TabOrder>
inline constexpr FieldNames<countTextBoxes(Controls, TabOrder)>
    fieldsOf = textBoxesIn<countTextBoxes(Controls, TabOrder)>(Controls, TabOrder);

// Whether a text is empty or spaces and tabs only, as Clear leaves a field.
inline bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A field's text as a calculation sheet writes it, with its unit after it
// when it has one: a blank text as "（空）", without a unit.
inline std::string writtenText(const std::string &text, const std::string &unit = {})
{
    if (isBlank(text))
        return "（空）";
    return unit.empty() ? text : text + " " + unit;
}

} // namespace roadworks
