#include "sheets/steps.h"

#include "numeric/readnum.h"
#include "numeric/roundwhole.h"
#include "numeric/shownum.h"
#include "sheets/field_names.h"

#include <cmath>
#include <stdexcept>

namespace roadworks {
namespace {

// A number as an operand of a formula: a negative one in parentheses.
std::string operandText(std::string text) { return !text.empty() && text.front() == '-' ? "(" + text + ")" : text; }

} // namespace

std::string &Steps::slot(std::string_view field)
{
    const auto found = m_fields.find(field);
    if (found == m_fields.end())
        throw std::logic_error("a calculation names a field its sheet lacks: " + std::string(field));
    return found->second;
}

const std::string &Steps::text(std::string_view field) const { return const_cast<Steps *>(this)->slot(field); }

Term Steps::read(std::string_view field) const
{
    const std::string &current = text(field);
    const double value = readnum(current);
    if (!m_record)
        return value;
    // A result read back is the text it was written as; an input, the number used.
    const bool readBack = m_record->wrote(field);
    m_record->noteInput(field, current, value);
    return Term::named(value, quantityName(m_record->design, field),
                       operandText(readBack ? current : shownumExact(value)), m_record->formulas);
}

void Steps::note(std::string_view field, Term value) const
{
    const WindowDesign &design = m_record->design;
    m_record->lines.push_back(quantityName(design, field) + " = " + value.captions() + " = " + value.numbers() + " = " +
                              writtenText(m_fields.find(field)->second, unitAfter(design, field)));
    m_record->written.emplace_back(field);
}

void Steps::write(std::string_view field, Term value)
{
    if (!std::isfinite(value.value()))
        throw Refusal{std::string(kBeyondDoubleRange)};
    slot(field) = shownum(value.value());
    if (m_record)
        note(field, value);
}

void Steps::writePattern(std::string_view field, Term value, Pattern pattern)
{
    if (!std::isfinite(value.value()))
        throw Refusal{std::string(kBeyondDoubleRange)};
    slot(field) = showpattern(value.value(), pattern);
    if (m_record)
        note(field, value);
}

void Steps::copy(std::string_view from, std::string_view to)
{
    std::string source = text(from);
    if (m_record) {
        const WindowDesign &design = m_record->design;
        m_record->noteInput(from, source, readnum(source));
        m_record->lines.push_back(quantityName(design, to) + " = 同 " + quantityName(design, from) + " = " +
                                  writtenText(source, unitAfter(design, to)));
        m_record->written.emplace_back(to);
    }
    slot(to) = std::move(source);
}

Term Steps::whole(Term value, std::string_view shownIn) const
{
    const auto rounded = roundwhole(value.value());
    if (!rounded)
        throw Refusal{std::string(kBeyondDoubleRange)};
    if (!m_record)
        return *rounded;
    if (!value.isName() && shownIn.empty())
        return Term::call(*rounded, "取整", value);
    // The whole number of a field, or of a formula a field shows, gets a name
    // of its own and a line that says how it was rounded.
    const std::string shown = shownumExact(*rounded);
    std::string name;
    std::string line;
    if (value.isName()) {
        name = value.captions() + "取整";
        const std::string before = shownumExact(value.value());
        line = before == shown ? shown : "取整(" + before + ") = " + shown;
    } else {
        name = quantityName(m_record->design, shownIn) + "取整";
        line = "取整(" + value.captions() + ") = 取整(" + value.numbers() + ") = " + shown;
    }
    m_record->lines.push_back(name + " = " + line);
    return Term::named(*rounded, name, operandText(shown), m_record->formulas);
}

bool Steps::anyNegative(std::initializer_list<std::string_view> fields) const
{
    bool negative = false;
    for (std::string_view field : fields) {
        const bool below = readnum(text(field)) < 0.0;
        if (below && m_record)
            m_record->negatives.push_back(quantityName(m_record->design, field));
        negative = below || negative;
    }
    return negative;
}

} // namespace roadworks
