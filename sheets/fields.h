#pragma once

#include "sheets/design.h"

#include <array>
#include <bitset>
#include <charconv>
#include <cstddef>
#include <iterator>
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

// How many characters of a text a calculation sheet quotes. A page of text
// pasted into one field would otherwise make a line of its own length, which
// the window and the page wrap in time that grows with its square.
inline constexpr std::size_t kQuotedCharacters = 200;

// The text, or its first kQuotedCharacters characters (UTF-8 code points)
// and how many it has: "…（共 1000000 个字符）".
inline std::string quotedText(const std::string &text)
{
    std::size_t characters = 0;
    std::size_t cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kQuotedCharacters)
            cut = i;
    if (characters <= kQuotedCharacters)
        return text;
    char count[24];
    const auto end = std::to_chars(std::begin(count), std::end(count), characters).ptr;
    return text.substr(0, cut) + "…（共 " + std::string(count, end) + " 个字符）";
}

// A field's text as a calculation sheet writes it, quoted, then `note`, then
// its unit when it has one: a blank text without a note as "（空）".
inline std::string writtenText(const std::string &text, const std::string &unit = {}, const std::string &note = {})
{
    if (note.empty() && isBlank(text))
        return "（空）";
    const std::string written = quotedText(text) + note;
    return unit.empty() ? written : written + " " + unit;
}

} // namespace roadworks
