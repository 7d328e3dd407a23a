#include "sheets/term.h"

#include "numeric/shownum.h"

namespace roadworks {
namespace {

// A formula as an operand: in parentheses when it binds more loosely than
// the operator, or, on the right, as loosely (a − (b − c), a ÷ (b × c)).
std::string operand(std::string text, bool parenthesise) { return parenthesise ? "(" + text + ")" : text; }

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
    return &formulas.m_all.emplace_back(Formula{operand(a.captions(), left) + sign + operand(b.captions(), right),
                                                operand(a.numbers(), left) + sign + operand(b.numbers(), right),
                                                binding, &formulas});
}

} // namespace roadworks
