#pragma once

#include "numeric/showpattern.h"
#include "sheets/fields.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace roadworks {

// What a calculation says when a value cannot be computed.
inline constexpr std::string_view kBeyondDoubleRange = "计算结果超出数值范围，请检查输入！";

// Thrown by a step that cannot go on; the calculation then changes no field.
struct Refusal {
    std::string message;
};

// The verbs a calculation is written in: each reads or writes one field of
// the working copy by name, so a later step sees what an earlier one wrote.
class Steps
{
public:
    explicit Steps(Fields &fields) : m_fields(fields) {}

    // readnum of the field's current text.
    double read(std::string_view field) const;
    const std::string &text(std::string_view field) const;

    // shownum of the value; a value that is not a finite double refuses.
    void write(std::string_view field, double value);
    // showpattern of the value; a value that is not a finite double refuses.
    void writePattern(std::string_view field, double value, Pattern pattern);
    // The text of one field into another, character for character.
    void copy(std::string_view from, std::string_view to);

    // The value rounded to a whole number as roundshort rounds it, an exact
    // half to the even neighbour, at any magnitude; a value that is not a
    // finite double refuses.
    double whole(double value) const;

    // Whether any of the fields reads, through readnum, strictly below zero.
    bool anyNegative(std::initializer_list<std::string_view> fields) const;

private:
    std::string &slot(std::string_view field);

    Fields &m_fields;
};

} // namespace roadworks
