/*
 * Works out a formula by recursive descent and gives nullopt as soon as the text stops fitting the
 * grammar. whole() calls sum(), sum() calls product(), product() calls factor(), and factor()
 * returns to sum() for what stands in parentheses; this nesting gives × and ÷ their precedence.
 * They share one view, m_rest, and eat it from the front, so each call starts where the one before
 * stopped.
 */
#include "formula_evaluator.h"

#include <cfenv>
#include <charconv>
#include <cmath>

namespace roadworks::testing {
namespace {

// A recursive-descent reader over the text; any surprise makes it fail.
class Reader
{
public:
    explicit Reader(std::string_view text) : m_rest(text) {}

    std::optional<double> whole()
    {
        const auto value = sum();
        skipBlanks();
        // Text left over after a complete sum is a failure too: "1 + 2)" adds up to 3 and still
        // gives nothing.
        if (!value || !m_rest.empty())
            return std::nullopt;
        return value;
    }

private:
    bool take(std::string_view token)
    {
        skipBlanks();
        if (!m_rest.starts_with(token))
            return false;
        m_rest.remove_prefix(token.size());
        return true;
    }
    void skipBlanks()
    {
        while (!m_rest.empty() && m_rest.front() == ' ')
            m_rest.remove_prefix(1);
    }

    std::optional<double> sum()
    {
        auto value = product();
        // Folds from the left, so 8 − 3 − 2 is 5 − 2 = 3; a failed operand empties value, which
        // ends the loop.
        while (value) {
            if (take("+")) {
                const auto right = product();
                value = right ? std::optional(*value + *right) : std::nullopt;
            } else if (take("−")) {
                const auto right = product();
                value = right ? std::optional(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> product()
    {
        auto value = factor();
        while (value) {
            if (take("×")) {
                const auto right = factor();
                value = right ? std::optional(*value * *right) : std::nullopt;
            } else if (take("÷")) {
                const auto right = factor();
                value = right ? std::optional(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> factor()
    {
        if (take("取整(")) {
            const auto inner = sum();
            if (!inner || !take(")"))
                return std::nullopt;
            // nearbyint follows the current rounding mode, so the mode is set first: 2.5 gives 2
            // and 3.5 gives 4.
            std::fesetround(FE_TONEAREST);
            return std::nearbyint(*inner);
        }
        if (take("(")) {
            const auto inner = sum();
            if (!inner || !take(")"))
                return std::nullopt;
            return inner;
        }
        // from_chars skips no blanks itself. It takes a leading "-", which is another character
        // than the operator "−".
        skipBlanks();
        double value = 0;
        const auto [end, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        if (error != std::errc() || end == m_rest.data())
            return std::nullopt;
        m_rest.remove_prefix(std::size_t(end - m_rest.data()));
        return value;
    }

    std::string_view m_rest;
};

} // namespace

std::optional<double> evaluateFormula(std::string_view text) { return Reader(text).whole(); }

} // namespace roadworks::testing
