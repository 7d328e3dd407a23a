#include "sheets/term.h"

#include "numeric/shownum.h"

namespace roadworks {
namespace {

// A formula as an operand, appended to `out`: in parentheses when it binds
// more loosely than the operator, or, on the right, as loosely
// (a − (b − c), a ÷ (b × c)).
void appendOperand(std::string &out, std::string_view text, bool parenthesise)
{
    if (parenthesise)
        out += '(';
    out += text;
    if (parenthesise)
        out += ')';
}

} // namespace

Term Term::named(double value, std::string_view caption, std::string_view number, Formulas &formulas)
{
    Term term(value);
    std::string &text = formulas.m_text;
    const std::size_t captionsAt = text.size();
    text.append(caption).append(number);
    term.m_formula = &formulas.m_all.emplace_back(
        Formula{captionsAt, caption.size(), captionsAt + caption.size(), number.size(), Binding::Name, &formulas});
    return term;
}

Term Term::call(double value, std::string_view function, const Term &argument)
{
    Term term(value);
    if (!argument.m_formula)
        return term;
    Formulas &formulas = *argument.m_formula->owner;
    std::string &text = formulas.m_text;
    const Formula &inner = *argument.m_formula;
    // Room first: the argument's texts are parts of the same string, and stay
    // where they are while it grows within its room.
    text.reserve(text.size() + 2 * (function.size() + 2) + inner.captionsSize + inner.numbersSize);
    const std::size_t captionsAt = text.size();
    text.append(function).append("(").append(argument.captionsText()).append(")");
    const std::size_t numbersAt = text.size();
    text.append(function).append("(").append(argument.numbersText()).append(")");
    term.m_formula = &formulas.m_all.emplace_back(
        Formula{captionsAt, numbersAt - captionsAt, numbersAt, text.size() - numbersAt, Binding::Whole, &formulas});
    return term;
}

bool Term::isName() const { return m_formula && m_formula->binding == Binding::Name; }

std::string_view Term::captionsText() const
{
    return std::string_view(m_formula->owner->m_text).substr(m_formula->captionsAt, m_formula->captionsSize);
}

std::string_view Term::numbersText() const
{
    return std::string_view(m_formula->owner->m_text).substr(m_formula->numbersAt, m_formula->numbersSize);
}

std::string Term::captions() const { return m_formula ? std::string(captionsText()) : shownumExact(m_value); }

std::string Term::numbers() const { return m_formula ? std::string(numbersText()) : shownumExact(m_value); }

Term::Binding Term::binding() const { return m_formula ? m_formula->binding : Binding::Name; }

const Term::Formula *Term::join(Term a, Operator op, Term b)
{
    static constexpr std::string_view kSigns[] = {" + ", " − ", " × ", " ÷ "};
    const bool product = op == Operator::Times || op == Operator::Divide;
    const Binding binding = product ? Binding::Product : Binding::Sum;
    const bool left = a.binding() < binding;
    const bool right = b.binding() <= binding;
    const std::string_view sign = kSigns[static_cast<int>(op)];
    Formulas &formulas = *(a.m_formula ? a.m_formula : b.m_formula)->owner;
    std::string &text = formulas.m_text;
    // A constant's formula is written out, the same in captions and in
    // numbers; a recorded side's is a part of the same string.
    const std::string constantA = a.m_formula ? std::string() : shownumExact(a.m_value);
    const std::string constantB = b.m_formula ? std::string() : shownumExact(b.m_value);
    const auto size = [](const Term &t, const std::string &constant, bool captions) {
        return t.m_formula ? (captions ? t.m_formula->captionsSize : t.m_formula->numbersSize) : constant.size();
    };
    // Room first, so that the parts taken from the string stay where they are
    // while it grows.
    text.reserve(text.size() + size(a, constantA, true) + size(b, constantB, true) + size(a, constantA, false) +
                 size(b, constantB, false) + 2 * (sign.size() + 4));
    const auto part = [](const Term &t, const std::string &constant, bool captions) -> std::string_view {
        return t.m_formula ? (captions ? t.captionsText() : t.numbersText()) : std::string_view(constant);
    };
    const auto append = [&](bool captions) {
        appendOperand(text, part(a, constantA, captions), left);
        text += sign;
        appendOperand(text, part(b, constantB, captions), right);
    };
    const std::size_t captionsAt = text.size();
    append(true);
    const std::size_t numbersAt = text.size();
    append(false);
    return &formulas.m_all.emplace_back(
        Formula{captionsAt, numbersAt - captionsAt, numbersAt, text.size() - numbersAt, binding, &formulas});
}

} // namespace roadworks
