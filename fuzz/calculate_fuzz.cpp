// One Calculate of a calculator sheet on any field texts. The input is split
// at line feeds into the texts of the sheet's text boxes, in Tab order; boxes
// beyond the last line keep their defaults. Built once per sheet, FUZZ_SHEET
// naming it.
//
// A Calculate either refuses with one of the sheet's messages and leaves every
// field as it stood, or writes every result field and no other; either way it
// gives the same answer again, whatever the result fields held before and
// on its own results, and refuses for the double range only when some field
// holds an enormous number. Its calculation sheet gives the same outcome.

#include "fuzz/expect.h"
#include "fuzz/sheet_expectations.h"
#include "numeric/readnum.h"
#include "numeric/roundwhole.h"
#include "numeric/shownum.h"
#include "numeric/showpattern.h"
#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace roadworks;
using roadworks::fuzz::kDoubleRange;
using roadworks::fuzz::quoted;

// No field text of the input can hold a line feed, so no calculation can copy
// this one, and no number rule writes it.
const std::string kStale = "\nstale\n";

std::string describe(const CalculatorSheet &sheet, const Texts &texts)
{
    std::string text;
    for (Slot slot = 0; slot < texts.size(); ++slot)
        text += "  " + std::string(sheet.fields[slot]) + " = " + quoted(texts[slot]) + "\n";
    return text;
}

bool sameOutcome(const Outcome &a, const Outcome &b)
{
    return a.texts == b.texts && a.warn == b.warn && a.refusal == b.refusal;
}

// A text a result field may hold: what shownum or a pattern writes, or a copy
// of a field's text as the user left it.
bool writable(const std::string &text, const Texts &before)
{
    const double value = readnum(text);
    if (text == shownum(value) || text == showpattern(value, Pattern::TwoToThreeDecimals) ||
        text == showpattern(value, Pattern::ThreeToFourDecimals))
        return true;
    for (const std::string &given : before)
        if (given == text)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const CalculatorSheet &sheet = *findSheet(FUZZ_SHEET);
    static const fuzz::Expectations *const expectations = fuzz::expectationsOf(FUZZ_SHEET);
    FUZZ_EXPECT(expectations, std::string("no expectations of ") + FUZZ_SHEET + " in fuzz/sheet_expectations.h");
    const fuzz::Expectations &expected = *expectations;
    // Which slots are results, looked up once rather than for every slot of every input.
    static const std::vector<bool> results = [&] {
        std::vector<bool> isResult;
        for (const std::string_view field : sheet.fields)
            isResult.push_back(expected.results.contains(field));
        return isResult;
    }();
    const auto result = [&](Slot slot) { return static_cast<bool>(results[slot]); };

    // The input's lines are the first fields' texts in Tab order; the rest keep their defaults.
    Texts before = defaults(sheet);
    std::string_view input(reinterpret_cast<const char *>(data), size);
    for (Slot slot = 0; slot < before.size() && !input.empty(); ++slot) {
        const std::size_t end = input.find('\n');
        before[slot] = std::string(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }

    const Outcome outcome = calculate(sheet, before);
    // Worked out only for a failure's report: it costs more than the Calculate.
    const auto context = [&] {
        return std::string("sheet ") + FUZZ_SHEET + ", fields before:\n" + describe(sheet, before);
    };

    // The calculation sheet's recording changes no result, and a Calculate
    // that ran gives every result a row of its table.
    const Explained explained = explain(sheet, before, "");
    FUZZ_EXPECT(sameOutcome(explained.outcome, outcome), context());
    if (!outcome.refused()) {
        for (const std::string_view result : expected.results) {
            const auto rowOf = [&](const CalculationRow &row) { return row.field == result; };
            FUZZ_EXPECT(std::any_of(explained.sheet.rows.begin(), explained.sheet.rows.end(), rowOf),
                        context() + "no row for " + std::string(result) + " in:\n" + explained.text);
        }
    }

    Texts staleResults = before;
    for (Slot slot = 0; slot < staleResults.size(); ++slot)
        if (result(slot))
            staleResults[slot] = kStale;
    const Outcome fromStale = calculate(sheet, staleResults);
    FUZZ_EXPECT(fromStale.refusal == outcome.refusal, context() + "refusal after stale results: " + fromStale.refusal);

    // That second Calculate, with other texts in the result fields alone,
    // gives the same answer whole: the same refusal, warning and results,
    // and every other field as it stood.
    if (outcome.refused()) {
        FUZZ_EXPECT(expected.refusals.contains(outcome.refusal), context() + "refusal: " + outcome.refusal);
        FUZZ_EXPECT(outcome.texts == before && !outcome.warn, context() + "after:\n" + describe(sheet, outcome.texts));
        FUZZ_EXPECT(fromStale.texts == staleResults && !fromStale.warn,
                    context() + "after stale results:\n" + describe(sheet, fromStale.texts));
    } else {
        FUZZ_EXPECT(outcome.texts.size() == before.size() && fromStale.texts.size() == before.size(),
                    context() + "after:\n" + describe(sheet, outcome.texts));
        bool negative = false;
        for (Slot slot = 0; slot < outcome.texts.size(); ++slot) {
            const std::string name(sheet.fields[slot]);
            const std::string &text = outcome.texts[slot];
            const auto fieldContext = [&] { return context() + "field " + name + " after: " + quoted(text); };
            if (!result(slot)) {
                FUZZ_EXPECT(text == before[slot] && fromStale.texts[slot] == before[slot], fieldContext());
                continue;
            }
            FUZZ_EXPECT(fromStale.texts[slot] == text,
                        fieldContext() + ", after stale results: " + quoted(fromStale.texts[slot]));
            FUZZ_EXPECT(writable(text, before), fieldContext());
            negative = negative || (expected.testedForNegative.contains(name) && readnum(text) < 0);
        }
        FUZZ_EXPECT(outcome.warn == negative && fromStale.warn == negative,
                    context() + "after:\n" + describe(sheet, outcome.texts));
        // The inputs are as they were, so a second Calculate changes nothing.
        FUZZ_EXPECT(sameOutcome(calculate(sheet, outcome.texts), outcome),
                    context() + "after:\n" + describe(sheet, outcome.texts));
    }

    // Every step multiplies at most two fields' values, so only a field beyond
    // 1E150 in magnitude can carry a result past the double range.
    bool enormous = false;
    for (Slot slot = 0; slot < before.size(); ++slot)
        enormous = enormous || (!result(slot) && std::fabs(readnum(before[slot])) > 1e150);
    FUZZ_EXPECT(outcome.refusal != kDoubleRange || enormous, context());

    // The kerb length is a whole number at any size, an exact half to even;
    // a kerb past the 16-bit range computes as any other.
    if (expected.sheet == "cjsl" && !outcome.refused()) {
        const std::optional<double> kerb = roundwhole(readnum(before[*slotOf(sheet, "cscd")]));
        const std::string &kerbText = outcome.texts[*slotOf(sheet, "pssl")];
        FUZZ_EXPECT(kerb && kerbText == shownum(*kerb), context() + "pssl: " + kerbText);
    }
    return 0;
}
