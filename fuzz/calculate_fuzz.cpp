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
#include "numeric/readnum.h"
#include "numeric/roundwhole.h"
#include "numeric/shownum.h"
#include "numeric/showpattern.h"
#include "sheets/calculation_sheet.h"
#include "sheets/catalog.h"
#include "sheets/field_names.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace roadworks;
using roadworks::fuzz::quoted;

constexpr std::string_view kDoubleRange = "计算结果超出数值范围，请检查输入！";

// What each sheet writes, which of those it tests for a negative value, and
// the messages it may refuse with: from the sheets' own descriptions, not
// from their code.
struct Expectations {
    std::string_view sheet;
    std::set<std::string_view> results;
    std::set<std::string_view> testedForNegative;
    std::set<std::string_view> refusals;
};

const Expectations &expectationsOf(std::string_view sheet)
{
    static const std::vector<Expectations> all{
        {"cjsl",
         {"xlslqsl", "zlslqsl", "xfcsl", "ehsssl", "htsl", "dbmjsl", "sjsl", "xshntsl", "shtsl", "pssl", "cssl",
          "zbpssl", "hnthjsl"},
         {"xlslqsl", "zlslqsl", "xfcsl", "dbmjsl"},
         {kDoubleRange}},
        {"dl2",
         {"Text6", "Text8", "Text10", "Text12", "Text14", "Text16", "Text18", "Text20", "Text22", "Text24", "Text27",
          "Text28", "Text29", "Text30", "Text32", "Text34", "Text36", "Text38"},
         {"Text6", "Text8", "Text10", "Text12", "Text14", "Text16", "Text18", "Text20", "Text22", "Text24", "Text27",
          "Text28", "Text29", "Text30", "Text32", "Text34", "Text36", "Text38"},
         {kDoubleRange}},
        {"jtgcl", {"Text7", "Text8", "Text9", "Text10", "Text11"}, {}, {kDoubleRange}},
        {"tsldcl",
         {"Text8", "Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Text15", "Text16"},
         {},
         {kDoubleRange}},
    };
    for (const Expectations &e : all)
        if (e.sheet == sheet)
            return e;
    std::abort();
}

// No field text of the input can hold a line feed, so no calculation can copy
// this one, and no number rule writes it.
const std::string kStale = "\nstale\n";

std::string describe(const Fields &fields)
{
    std::string text;
    for (const auto &[name, value] : fields)
        text += "  " + name + " = " + quoted(value) + "\n";
    return text;
}

bool sameOutcome(const Outcome &a, const Outcome &b)
{
    return a.fields == b.fields && a.warn == b.warn && a.refusal == b.refusal;
}

// A text a result field may hold: what shownum or a pattern writes, or a copy
// of a field's text as the user left it.
bool writable(const std::string &text, const Fields &before)
{
    const double value = readnum(text);
    if (text == shownum(value) || text == showpattern(value, Pattern::TwoToThreeDecimals) ||
        text == showpattern(value, Pattern::ThreeToFourDecimals))
        return true;
    for (const auto &[name, given] : before)
        if (given == text)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const CalculatorSheet &sheet = *findSheet(FUZZ_SHEET);
    static const Expectations &expected = expectationsOf(FUZZ_SHEET);
    static const std::vector<std::string_view> boxes = textBoxes(sheet);

    Fields given;
    std::string_view input(reinterpret_cast<const char *>(data), size);
    for (std::size_t i = 0; i < boxes.size() && !input.empty(); ++i) {
        const std::size_t end = input.find('\n');
        given[std::string(boxes[i])] = std::string(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    Fields before = defaults(sheet);
    for (const auto &[name, text] : given)
        before[name] = text;

    const Outcome outcome = calculate(sheet, given);
    // Worked out only for a failure's report: it costs more than the Calculate.
    const auto context = [&] { return std::string("sheet ") + FUZZ_SHEET + ", fields before:\n" + describe(before); };

    FUZZ_EXPECT(sameOutcome(outcome, calculate(sheet, given)), context());
    // The calculation sheet's recording changes no result, and a Calculate
    // that ran gives every result a line.
    const Explained explained = explain(sheet, given, "");
    FUZZ_EXPECT(sameOutcome(explained.outcome, outcome), context());
    if (!outcome.refused()) {
        for (const std::string_view result : expected.results) {
            FUZZ_EXPECT(explained.text.find("\n" + quantityName(sheet.window, result) + " = ") != std::string::npos,
                        context() + "no line for " + std::string(result) + " in:\n" + explained.text);
        }
    }

    Fields staleResults = given;
    for (const std::string_view result : expected.results)
        staleResults[std::string(result)] = kStale;
    const Outcome fromStale = calculate(sheet, staleResults);
    FUZZ_EXPECT(fromStale.refusal == outcome.refusal, context() + "refusal after stale results: " + fromStale.refusal);

    if (outcome.refused()) {
        FUZZ_EXPECT(expected.refusals.contains(outcome.refusal), context() + "refusal: " + outcome.refusal);
        FUZZ_EXPECT(outcome.fields == before && !outcome.warn, context() + "after:\n" + describe(outcome.fields));
    } else {
        FUZZ_EXPECT(outcome.fields.size() == before.size(), context() + "after:\n" + describe(outcome.fields));
        bool negative = false;
        for (const auto &field : outcome.fields) {
            const std::string &name = field.first;
            const std::string &text = field.second;
            const auto fieldContext = [&] { return context() + "field " + name + " after: " + quoted(text); };
            FUZZ_EXPECT(before.contains(name), fieldContext());
            if (!expected.results.contains(name)) {
                FUZZ_EXPECT(text == before.at(name), fieldContext());
                continue;
            }
            FUZZ_EXPECT(fromStale.fields.at(name) == text,
                        fieldContext() + ", after stale results: " + quoted(fromStale.fields.at(name)));
            FUZZ_EXPECT(writable(text, before), fieldContext());
            negative = negative || (expected.testedForNegative.contains(name) && readnum(text) < 0);
        }
        FUZZ_EXPECT(outcome.warn == negative && fromStale.warn == negative,
                    context() + "after:\n" + describe(outcome.fields));
        // The inputs are as they were, so a second Calculate changes nothing.
        FUZZ_EXPECT(sameOutcome(calculate(sheet, outcome.fields), outcome),
                    context() + "after:\n" + describe(outcome.fields));
    }

    // Every step multiplies at most two fields' values, so only a field beyond
    // 1E150 in magnitude can carry a result past the double range.
    bool enormous = false;
    for (const auto &[name, text] : before)
        enormous = enormous || (!expected.results.contains(name) && std::fabs(readnum(text)) > 1e150);
    FUZZ_EXPECT(outcome.refusal != kDoubleRange || enormous, context());

    // The kerb length is a whole number at any size, an exact half to even;
    // a kerb past the 16-bit range computes as any other.
    if (expected.sheet == "cjsl" && !outcome.refused()) {
        const std::optional<double> kerb = roundwhole(readnum(before.at("cscd")));
        FUZZ_EXPECT(kerb && outcome.fields.at("pssl") == shownum(*kerb),
                    context() + "pssl: " + outcome.fields.at("pssl"));
    }
    return 0;
}
