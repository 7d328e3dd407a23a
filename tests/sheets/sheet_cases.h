#pragma once

// What the four calculator sheets' tests share: a case of typed texts and the
// texts expected after Calculate, a refusal case, and the checks of each.

#include "sheets/sheet.h"
#include "tests/named_texts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace roadworks::cases {

// The texts typed over a fresh sheet, and the texts expected after Calculate
// in the fields that the case names.
struct CalculateCase {
    const char *tag;
    Named typed;
    Named expected;
    bool warn = false;
};

// The texts typed over a fresh sheet, on which Calculate must refuse.
struct RefusalCase {
    const char *tag;
    Named typed;
    std::string_view message = kBeyondDoubleRange;
};

inline void PrintTo(const CalculateCase &c, std::ostream *os) { *os << c.tag; }
inline void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.tag; }

// A table row's name in the test's name.
inline std::string tagOf(const ::testing::TestParamInfo<CalculateCase> &info) { return info.param.tag; }
inline std::string tagOf(const ::testing::TestParamInfo<RefusalCase> &info) { return info.param.tag; }

// The base with the changes over it.
Named with(Named base, const Named &changes);

// The typed texts over the sheet's design defaults: a freshly opened window
// after the typing.
Named overDefaults(const CalculatorSheet &sheet, const Named &typed);

// The names of the fields.
std::set<std::string> namesOf(const Named &fields);

// Calculate computes, writes the expected texts and warns as expected.
void expectCalculates(const CalculatorSheet &sheet, const CalculateCase &c);

// Calculate refuses with the message, does not warn, and every text stays.
void expectRefuses(const CalculatorSheet &sheet, const RefusalCase &c);

// Calculate changes exactly these fields, no input and no thickness.
void expectWritesExactly(const CalculatorSheet &sheet, const Named &typed, const std::set<std::string> &written);

} // namespace roadworks::cases
