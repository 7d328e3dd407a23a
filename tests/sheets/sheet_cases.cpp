/*
 * Runs one case on a calculator sheet and compares the named texts that come back. The three
 * checks pass only the typed texts to calculateNamed. For the texts as they stood before Calculate
 * they turn to overDefaults, the baseline that a refusal must leave whole and that a success is
 * compared with.
 */
#include "sheet_cases.h"

namespace roadworks::cases {

Named with(Named base, const Named &changes)
{
    for (const auto &[name, text] : changes)
        base[name] = text;
    return base;
}

Named overDefaults(const CalculatorSheet &sheet, const Named &typed) { return named(sheet, typedOver(sheet, typed)); }

std::set<std::string> namesOf(const Named &fields)
{
    std::set<std::string> names;
    for (const auto &[name, text] : fields)
        names.insert(name);
    return names;
}

void expectCalculates(const CalculatorSheet &sheet, const CalculateCase &c)
{
    const NamedOutcome outcome = calculateNamed(sheet, c.typed);
    ASSERT_FALSE(outcome.refused()) << outcome.refusal;
    // Fields the case leaves out of its expected texts go unchecked here.
    for (const auto &[name, text] : c.expected)
        EXPECT_EQ(outcome.fields.at(name), text) << "field " << name;
    EXPECT_EQ(outcome.warn, c.warn);
}

void expectRefuses(const CalculatorSheet &sheet, const RefusalCase &c)
{
    const NamedOutcome outcome = calculateNamed(sheet, c.typed);
    EXPECT_EQ(outcome.refusal, c.message);
    EXPECT_FALSE(outcome.warn);
    EXPECT_EQ(outcome.fields, overDefaults(sheet, c.typed));
}

void expectWritesExactly(const CalculatorSheet &sheet, const Named &typed, const std::set<std::string> &written)
{
    const NamedOutcome outcome = calculateNamed(sheet, typed);
    ASSERT_FALSE(outcome.refused()) << outcome.refusal;
    const Named before = overDefaults(sheet, typed);
    std::set<std::string> changed;
    // A field rewritten with the text it already had does not count as written, so the typed texts
    // must give results that differ from the defaults.
    for (const auto &[name, text] : outcome.fields)
        if (text != before.at(name))
            changed.insert(name);
    EXPECT_EQ(changed, written);
}

} // namespace roadworks::cases
