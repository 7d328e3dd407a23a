#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace roadworks {

// A 合计, the one rule for every sum of results (roadcalc --total, a job's
// summaries): the exact decimal sum of the decimals readnum reads from each
// result's text as shown, so that the sum is the one a user gets adding up
// the shown column by hand (100 × "0.7" is 70, never 70.0000000000001),
// shown as shownum shows the double nearest to it. A sum beyond the double
// range is refused: shown() is then empty. Digits below 10^-400, which no
// double holds, are left out.
class ShownSum
{
public:
    using Limbs = std::vector<std::uint32_t>; // nine decimal digits each, the lowest first
    __extension__ typedef __int128 Wide;      // GCC's and Clang's, on every target we build
    __extension__ typedef unsigned __int128 UnsignedWide;

    void add(std::string_view shownText);

    bool finite() const;

    // shownum of the sum; empty when it is beyond the double range.
    std::string shown() const;

    // The sum as a decimal, every digit ("70", "-0.0003").
    std::string exact() const;

private:
    static constexpr long kHighest = 308; // the highest power of ten in the double range
    static constexpr long kLowest = -400;

    double value() const;
    void addDecimal(std::string_view shownText);
    // The pending whole number into the limbs.
    void settle();

    // The sum is (m_positive − m_negative) × 10^m_exponent.
    Limbs m_positive;
    Limbs m_negative;
    long m_exponent = 0;
    bool m_beyond = false; // an addend beyond the double range
    // Added in whole numbers at m_exponent, until it grows this large.
    static constexpr Wide kPendingLimit = Wide(1) << 120;
    Wide m_pending = 0;
};

} // namespace roadworks
