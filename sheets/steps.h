#pragma once

#include "numeric/showpattern.h"
#include "sheets/fields.h"
#include "sheets/record.h"
#include "sheets/term.h"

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
// Given a record, each verb also notes what it did, in the words of the
// window: a read gives a term named by the field's caption, a write notes
// its formula, a copy what it copies, a whole number that it was rounded.
class Steps
{
public:
    explicit Steps(Fields &fields, Record *record = nullptr) : m_fields(fields), m_record(record) {}

    // readnum of the field's current text.
    Term read(std::string_view field) const;
    const std::string &text(std::string_view field) const;

    // shownum of the value; a value that is not a finite double refuses.
    void write(std::string_view field, Term value);
    // showpattern of the value; a value that is not a finite double refuses.
    void writePattern(std::string_view field, Term value, Pattern pattern);
    // The text of one field into another, character for character.
    void copy(std::string_view from, std::string_view to);

    // The value rounded to a whole number as roundshort rounds it, an exact
    // half to the even neighbour, at any magnitude; a value that is not a
    // finite double refuses. A record names it after the field it reads, or
    // after `shownIn`, the field that shows the rounded formula.
    Term whole(Term value, std::string_view shownIn = {}) const;

    // Whether any of the fields reads, through readnum, strictly below zero.
    bool anyNegative(std::initializer_list<std::string_view> fields) const;

private:
    std::string &slot(std::string_view field);
    void note(std::string_view field, Term value) const;

    Fields &m_fields;
    Record *m_record;
};

} // namespace roadworks
