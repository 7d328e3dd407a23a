// The label offered for the next section: the last stretch advanced by its
// own length, written as the user wrote it.

#include "jobs/chainage.h"

#include <gtest/gtest.h>

#include <string>

namespace roadworks {
namespace {

struct Case {
    // Names the test, so it must be unique among the cases.
    const char *tag;
    // Spaces, the kind of dash and the words around the stretch are part of the case, as they must
    // come back unchanged in next.
    std::string last;
    // Equal to last wherever there is no stretch to advance: a single chainage, plain words, a
    // stretch running backwards, too many digits.
    std::string next;
};

class NextLabel : public ::testing::TestWithParam<Case>
{};

// Start and end count metres across the kilometre mark: K0+900～K1+050 is 900 to 1050, 150 long, so
// next runs from 1050 to 1200, K1+050～K1+200. With decimals, 12.5 to 30.0 is 17.5 and ends at
// 47.5.
TEST_P(NextLabel, advances_a_stretch_by_its_own_length) { EXPECT_EQ(nextLabel(GetParam().last), GetParam().next); }

INSTANTIATE_TEST_SUITE_P(
    Labels, NextLabel,
    ::testing::Values(Case{"full_width_tilde", "K0+000～K0+180", "K0+180～K0+360"},
                      Case{"across_a_kilometre", "K0+900～K1+050", "K1+050～K1+200"},
                      Case{"ascii_tilde_and_text_around", "左幅 K2+500~K2+750 路段", "左幅 K2+750~K3+000 路段"},
                      Case{"hyphen", "K10+000-K10+020", "K10+020-K10+040"},
                      Case{"decimals_kept", "K0+012.5～K0+030.0", "K0+030.0～K0+047.5"},
                      Case{"lower_case_mark", "k1+000～k1+100", "k1+100～k1+200"},
                      Case{"a_single_chainage_is_offered_as_it_is", "K0+180", "K0+180"},
                      Case{"a_part_is_offered_as_it_is", "交叉口", "交叉口"}, Case{"empty", "", ""},
                      Case{"a_stretch_backwards_is_offered_as_it_is", "K0+180～K0+000", "K0+180～K0+000"},
                      Case{"digits_beyond_any_road", "K9999999999999+000～K9999999999999+100",
                           "K9999999999999+000～K9999999999999+100"},
                      Case{"a_plus_without_metres", "K0+～K1+", "K0+～K1+"}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace roadworks
