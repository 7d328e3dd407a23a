#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace roadworks {

class Formulas;

// A value of a calculation and, only while the steps record, how it came
// about: the formula in the captions of the fields it reads and the same
// formula in the numbers they gave. Each operator is one IEEE double operation
// on the values, in the order the steps write them, so recording never
// changes a result; a constant prints as the steps write it. Without a record
// a term is a double and a null pointer, copied as freely: no text is built.
class Term
{
public:
    // A constant of the steps.
    Term(double value) : m_value(value) {} // NOLINT: constants mix freely with terms

    // What a field, or a number worked out once and named, stands for; its
    // formula lives in `formulas`.
    static Term named(double value, std::string_view caption, std::string_view number, Formulas &formulas);
    // A function of a recorded term: "取整(…)".
    static Term call(double value, std::string_view function, const Term &argument);

    double value() const { return m_value; }
    bool recorded() const { return m_formula != nullptr; }
    // A single name, not a formula.
    bool isName() const;
    // The formula in captions and in numbers; a constant for an unrecorded term.
    std::string captions() const;
    std::string numbers() const;

    friend Term operator+(Term a, Term b) { return joined(a.m_value + b.m_value, a, Operator::Plus, b); }
    friend Term operator-(Term a, Term b) { return joined(a.m_value - b.m_value, a, Operator::Minus, b); }
    friend Term operator*(Term a, Term b) { return joined(a.m_value * b.m_value, a, Operator::Times, b); }
    friend Term operator/(Term a, Term b) { return joined(a.m_value / b.m_value, a, Operator::Divide, b); }

private:
    friend class Formulas;
    enum class Operator { Plus, Minus, Times, Divide };
    // How tightly a formula holds together, for its parentheses.
    enum class Binding { Sum, Product, Whole, Name };
    // Its texts are parts of its owner's text.
    struct Formula {
        std::size_t captionsAt;
        std::size_t captionsSize;
        std::size_t numbersAt;
        std::size_t numbersSize;
        Binding binding;
        Formulas *owner;
    };
    std::string_view captionsText() const;
    std::string_view numbersText() const;

    static Term joined(double value, Term a, Operator op, Term b)
    {
        Term term(value);
        if (a.m_formula || b.m_formula)
            term.m_formula = join(a, op, b);
        return term;
    }
    static const Formula *join(Term a, Operator op, Term b);
    Binding binding() const;

    double m_value;
    const Formula *m_formula = nullptr;
};

// Where the formulas of one recorded Calculate live, until it ends: their
// texts one after another in one string, which grows as a few strings do
// rather than with two strings for every term.
class Formulas
{
private:
    friend class Term;
    std::string m_text;
    std::deque<Term::Formula> m_all;
};

} // namespace roadworks
