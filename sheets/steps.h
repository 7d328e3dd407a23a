#pragma once

#include "numeric/showpattern.h"
#include "sheets/fields.h"
#include "sheets/record.h"
#include "sheets/term.h"

#include <initializer_list>
#include <span>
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
// the working texts by its slot, so a later step sees what an earlier one
// wrote. Given a record, each verb also notes what it did, in the words of
// the window: a read gives a term named by the field's caption, a write notes
// its formula, a copy what it copies, a whole number that it was rounded.
class Steps
{
public:
    // `names` are the sheet's text boxes in Tab order, one for each text;
    // `read` gathers the fields the steps read.
    Steps(std::span<const std::string_view> names, Texts &texts, FieldsRead &read, Record *record = nullptr)
        : m_names(names), m_texts(texts), m_read(read), m_record(record)
    {}

    // readnum of the field's current text.
    Term read(Slot field) const;

    // shownum of the value; a value that is not a finite double refuses.
    void write(Slot field, Term value);
    // showpattern of the value; a value that is not a finite double refuses.
    void writePattern(Slot field, Term value, Pattern pattern);
    // The text of one field into another, character for character; the
    // first counts as read.
    void copy(Slot from, Slot to);

    // The value rounded to a whole number as roundshort rounds it, an exact
    // half to the even neighbour, at any magnitude; a value that is not a
    // finite double refuses. A record names it after the field it reads, or
    // after `shownIn`, the field that shows the rounded formula.
    Term whole(Term value) const;
    Term whole(Term value, Slot shownIn) const;

    // Whether the field reads, through readnum, strictly below zero.
    bool negative(Slot field) const;

private:
    Term rounded(Term value, std::string_view shownIn) const;
    // Notes the write of a value into a field, and what its display does to it.
    void note(Slot field, Term value, std::string_view rounding) const;

    std::span<const std::string_view> m_names;
    Texts &m_texts;
    FieldsRead &m_read;
    SlotSet m_written; // a copy of a result need not read it
    Record *m_record;
};

// The same verbs for the sheet whose text boxes are `Fields`, naming each
// field as the table names it ("cdmj"): the name becomes its slot when the
// program is compiled, and a name the sheet lacks does not compile.
template <const auto &Fields>
class StepsOf
{
public:
    struct Name {
        template <std::size_t N>
        consteval Name(const char (&name)[N])
            : slot(Fields[std::string_view(name, N - 1)]) // NOLINT: names are literals
        {}
        Slot slot;
    };

    explicit StepsOf(Steps &steps) : m_steps(steps) {}

    Term read(Name field) const { return m_steps.read(field.slot); }
    void write(Name field, Term value) const { m_steps.write(field.slot, value); }
    void writePattern(Name field, Term value, Pattern pattern) const
    {
        m_steps.writePattern(field.slot, value, pattern);
    }
    void copy(Name from, Name to) const { m_steps.copy(from.slot, to.slot); }
    Term whole(Term value) const { return m_steps.whole(value); }
    Term whole(Term value, Name shownIn) const { return m_steps.whole(value, shownIn.slot); }
    // Whether any of the fields reads, through readnum, strictly below zero.
    bool anyNegative(std::initializer_list<Name> fields) const
    {
        bool any = false;
        for (const Name field : fields)
            any = m_steps.negative(field.slot) || any;
        return any;
    }

private:
    Steps &m_steps;
};

} // namespace roadworks
