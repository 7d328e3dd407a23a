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

// "a + b", from each side's formula and the sign between them.
std::string joinedText(std::string_view a, bool left, std::string_view sign, std::string_view b, bool right)
{
    std::string text;
    text.reserve(a.size() + sign.size() + b.size() + 4);
    appendOperand(text, a, left);
    text += sign;
    appendOperand(text, b, right);
    return text;
}

} // namespace

Term Term::named(double value, std::string caption, std::string number, Formulas &formulas)
{
    Term term(value);
    term.m_formula =
        &formulas.m_all.emplace_back(Formula{std::move(caption), std::move(number), Binding::Name, &formulas});
    return term;
}

Term Term::call(double value, std::string_view function, const Term &argument)
{
    Term term(value);
    if (!argument.m_formula)
        return term;
    const std::string name(function);
    Formulas &formulas = *argument.m_formula->owner;
    term.m_formula = &formulas.m_all.emplace_back(Formula{
        name + "(" + argument.captions() + ")", name + "(" + argument.numbers() + ")", Binding::Whole, &formulas});
    return term;
}

bool Term::isName() const { return m_formula && m_formula->binding == Binding::Name; }

std::string Term::captions() const { return m_formula ? m_formula->captions : shownumExact(m_value); }

std::string Term::numbers() const { return m_formula ? m_formula->numbers : shownumExact(m_value); }

Term::Binding Term::binding() const { return m_formula ? m_formula->binding : Binding::Name; }

const Term::Formula *Term::join(Term a, Operator op, Term b)
{
    static constexpr const char *kSigns[] = {" + ", " − ", " × ", " ÷ "};
    const bool product = op == Operator::Times || op == Operator::Divide;
    const Binding binding = product ? Binding::Product : Binding::Sum;
    const bool left = a.binding() < binding;
    const bool right = b.binding() <= binding;
    const char *sign = kSigns[static_cast<int>(op)];
    Formulas &formulas = *(a.m_formula ? a.m_formula : b.m_formula)->owner;
    // A recorded side's formula is used where it lives; only a constant's is written out.
    const auto captions = [](const Term &t, std::string &scratch) -> std::string_view {
        return t.m_formula ? std::string_view(t.m_formula->captions) : std::string_view(scratch = t.captions());
    };
    const auto numbers = [](const Term &t, std::string &scratch) -> std::string_view {
        return t.m_formula ? std::string_view(t.m_formula->numbers) : std::string_view(scratch = t.numbers());
    };
    std::string scratchA;
    std::string scratchB;
    std::string joinedCaptions = joinedText(captions(a, scratchA), left, sign, captions(b, scratchB), right);
    std::string joinedNumbers = joinedText(numbers(a, scratchA), left, sign, numbers(b, scratchB), right);
    return &formulas.m_all.emplace_back(
        Formula{std::move(joinedCaptions), std::move(joinedNumbers), binding, &formulas});
}

} // namespace roadworks
