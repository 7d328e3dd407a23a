#pragma once

#include <memory>
#include <string>

namespace roadworks {

// A value of a calculation and, only while the steps record, how it came
// about: the formula in the captions of the fields it reads and the same
// formula in the numbers they gave. Each operator is one IEEE double operation
// on the values, in the order the steps write them, so recording never
// changes a result; a constant prints as the steps write it. Without a record
// a term is a double and an empty pointer: no text is ever built.
class Term
{
public:
    // A constant of the steps.
    Term(double value) : m_value(value) {} // NOLINT: constants mix freely with terms

    // What a field, or a number worked out once and named, stands for.
    static Term named(double value, std::string caption, std::string number);
    // A function of a recorded term: "取整(…)".
    static Term call(double value, std::string_view function, const Term &argument);

    double value() const { return m_value; }
    bool recorded() const { return m_formula != nullptr; }
    // A single name, not a formula.
    bool isName() const;
    // The formula in captions and in numbers; a constant for an unrecorded term.
    std::string captions() const;
    std::string numbers() const;

    friend Term operator+(const Term &a, const Term &b) { return joined(a.m_value + b.m_value, a, Operator::Plus, b); }
    friend Term operator-(const Term &a, const Term &b) { return joined(a.m_value - b.m_value, a, Operator::Minus, b); }
    friend Term operator*(const Term &a, const Term &b) { return joined(a.m_value * b.m_value, a, Operator::Times, b); }
    friend Term operator/(const Term &a, const Term &b)
    {
        return joined(a.m_value / b.m_value, a, Operator::Divide, b);
    }

private:
    enum class Operator { Plus, Minus, Times, Divide };
    // How tightly a formula holds together, for its parentheses.
    enum class Binding { Sum, Product, Whole, Name };
    struct Formula {
        std::string captions;
        std::string numbers;
        Binding binding;
    };

    static Term joined(double value, const Term &a, Operator op, const Term &b)
    {
        Term term(value);
        if (a.m_formula || b.m_formula)
            term.m_formula = join(a, op, b);
        return term;
    }
    static std::shared_ptr<const Formula> join(const Term &a, Operator op, const Term &b);
    Binding binding() const;

    double m_value;
    std::shared_ptr<const Formula> m_formula;
};

} // namespace roadworks
