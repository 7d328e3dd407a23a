/*
 * Adds up decimal texts without binary rounding, holding positive and negative addends as two
 * separate big numbers in base 10^9 at one shared power of ten. A short plain text goes into a
 * pending 128-bit integer at that power; other texts take the slower decimal route, which can
 * lower the power. The pending part must be settled into the big numbers before the power changes,
 * because its scale is the power in force when it was added. Reading the sum subtracts the two
 * sides as text, and only then is one double made from it.
 */
#include "sheets/shown_sum.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace roadworks {
namespace {

constexpr std::uint32_t kBase = 1'000'000'000; // a limb: nine decimal digits

using Limbs = ShownSum::Limbs;

// Keeps the top limb nonzero and makes zero the empty vector; compare and digitsOf depend on this
// form.
void trim(Limbs &a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

// a × 10^count.
void shiftUp(Limbs &a, long count)
{
    // Zero must stay empty: inserting zero limbs would make it look longer, and so larger, than a
    // real number.
    if (a.empty() || count <= 0)
        return;
    static constexpr std::uint32_t kPowers[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
    // Nines of places move whole limbs and the rest is a multiplication: a count of 20 inserts two
    // zero limbs, then multiplies by 100.
    a.insert(a.begin(), std::size_t(count / 9), 0);
    if (const std::uint32_t factor = kPowers[count % 9]; factor != 1) {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : a) {
            const std::uint64_t product = std::uint64_t(limb) * factor + carry;
            limb = std::uint32_t(product % kBase);
            carry = product / kBase;
        }
        if (carry)
            a.push_back(std::uint32_t(carry));
    }
}

// The digits as a number.
Limbs limbsOf(std::string_view digits)
{
    Limbs a;
    // Cuts from the right, so only the top limb may be short: "1234567890123" becomes 567890123,
    // then 1234.
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t start = end >= 9 ? end - 9 : 0;
        std::uint32_t limb = 0;
        for (std::size_t i = start; i < end; ++i)
            limb = limb * 10 + std::uint32_t(digits[i] - '0');
        a.push_back(limb);
        end = start;
    }
    trim(a);
    return a;
}

void addTo(Limbs &a, const Limbs &b)
{
    if (a.size() < b.size())
        a.resize(b.size(), 0);
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Cannot overflow 32 bits: two full limbs and a carry make at most 1,999,999,999.
        const std::uint32_t sum = a[i] + (i < b.size() ? b[i] : 0) + carry;
        carry = sum >= kBase ? 1 : 0;
        a[i] = sum - carry * kBase;
        // Past the end of b with no carry, the higher limbs stay as they are.
        if (i >= b.size() && carry == 0)
            break;
    }
    if (carry)
        a.push_back(carry);
}

int compare(const Limbs &a, const Limbs &b)
{
    // More limbs means a larger number only because both sides are trimmed.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// a − b, for a ≥ b.
Limbs minus(Limbs a, const Limbs &b)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t difference = std::int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = difference < 0 ? 1 : 0;
        a[i] = std::uint32_t(difference + borrow * kBase);
    }
    // Equal leading limbs cancel to zero, and 5 − 5 must end up empty.
    trim(a);
    return a;
}

std::string digitsOf(const Limbs &a)
{
    if (a.empty())
        return "0";
    std::string digits = std::to_string(a.back());
    for (std::size_t i = a.size() - 1; i-- > 0;) {
        // Limbs below the top one need their leading zeros back: the limbs 5 and 1, lowest first,
        // are "1000000005".
        const std::string limb = std::to_string(a[i]);
        digits.append(9 - limb.size(), '0').append(limb);
    }
    return digits;
}

// A text as a sheet shows a result: ASCII digits with at most one point, a
// sign in front, no exponent, eighteen digits at most: its digits as a whole
// number, and how many of them follow the point. None for any other text.
struct Plain {
    std::int64_t whole = 0;
    long decimals = 0;
};

// "-12.50" gives whole -1250 with 2 decimals. Leading spaces are skipped, but a trailing space, a
// plus sign or an exponent gives none, which sends the text to addDecimal.
std::optional<Plain> plainNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    i += negative ? 1 : 0;
    std::uint64_t digits = 0;
    int count = 0;
    // -1 means that no point has been seen, so digits are not yet counted as decimals and a second
    // point is refused.
    long decimals = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // Leading zeros count too. Eighteen digits stay below 10^18, which fits the signed
            // 64-bit result.
            if (++count > 18)
                return std::nullopt;
            digits = digits * 10 + std::uint64_t(c - '0');
            decimals += decimals >= 0 ? 1 : 0;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const auto whole = std::int64_t(digits);
    return Plain{negative ? -whole : whole, decimals < 0 ? 0 : decimals};
}

constexpr std::int64_t kPowers[] = {1,
                                    10,
                                    100,
                                    1'000,
                                    10'000,
                                    100'000,
                                    1'000'000,
                                    10'000'000,
                                    100'000'000,
                                    1'000'000'000,
                                    10'000'000'000,
                                    100'000'000'000,
                                    1'000'000'000'000,
                                    10'000'000'000'000,
                                    100'000'000'000'000,
                                    1'000'000'000'000'000,
                                    10'000'000'000'000'000,
                                    100'000'000'000'000'000,
                                    1'000'000'000'000'000'000};

// A whole number's magnitude as limbs.
Limbs limbsOf(ShownSum::UnsignedWide value)
{
    Limbs a;
    for (; value != 0; value /= kBase)
        a.push_back(std::uint32_t(value % kBase));
    return a;
}

} // namespace

void ShownSum::add(std::string_view shownText)
{
    // Most results take a whole number's addition: the texts a sheet shows,
    // at no more decimals than the sum has already.
    if (const std::optional<Plain> plain = plainNumber(shownText)) {
        // The places by which the number must be scaled up to stand at m_exponent: with the sum at
        // -2, "1.5" is 15 shifted by 1, so 150 is added. A negative shift means finer decimals
        // than the sum holds, and addDecimal must lower the exponent first.
        const long shift = -plain->decimals - m_exponent;
        if (shift >= 0 && shift < long(std::size(kPowers))) {
            m_pending += Wide(plain->whole) * kPowers[shift];
            // One addend is below 10^36, less than the limit of 2^120, so settling here keeps the
            // pending sum far from overflowing 128 bits.
            if (m_pending > kPendingLimit || m_pending < -kPendingLimit)
                settle();
            return;
        }
    }
    addDecimal(shownText);
}

void ShownSum::settle()
{
    if (m_pending > 0)
        addTo(m_positive, limbsOf(UnsignedWide(m_pending)));
    else if (m_pending < 0)
        addTo(m_negative, limbsOf(UnsignedWide(-m_pending)));
    m_pending = 0;
}

void ShownSum::addDecimal(std::string_view shownText)
{
    // Must come before m_exponent can change below, since the pending number is counted in units
    // of the old one.
    settle();
    DecimalRead read = readDecimal(shownText);
    std::string &digits = read.digits;
    // The digits that matter: no zeros in front, none behind.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return;
    const std::size_t last = digits.find_last_not_of('0');
    // Dropped end zeros move into the exponent, so "2.50" does not force a finer scale than "2.5"
    // does.
    read.exponent += long(digits.size() - 1 - last);
    digits = digits.substr(first, last - first + 1);
    // Beyond the double range either way: past it above, the sum is refused;
    // below its least value, a digit shows in no sum.
    const long top = read.exponent + long(digits.size()) - 1;
    // The flag is never cleared, so a later addend of opposite sign cannot make the sum finite
    // again.
    if (top > kHighest) {
        m_beyond = true;
        return;
    }
    if (read.exponent < kLowest) {
        if (top < kLowest)
            return;
        // Cuts off, without rounding, the digits below 10^-400: a highest digit at 10^-398 leaves
        // three.
        digits.resize(std::size_t(top - kLowest + 1));
        read.exponent = kLowest;
    }
    // The exponent only ever goes down, and both sides are rescaled with it: 3 at exponent 0
    // becomes 300 when "0.25" arrives.
    if (read.exponent < m_exponent) {
        shiftUp(m_positive, m_exponent - read.exponent);
        shiftUp(m_negative, m_exponent - read.exponent);
        m_exponent = read.exponent;
    }
    Limbs addend = limbsOf(digits);
    shiftUp(addend, read.exponent - m_exponent);
    addTo(read.negative ? m_negative : m_positive, addend);
}

bool ShownSum::finite() const { return !m_beyond && std::isfinite(value()); }

std::string ShownSum::exact() const
{
    // Settles a copy, so that reading the sum leaves the object unchanged.
    ShownSum settled = *this;
    settled.settle();
    const Limbs &positive = settled.m_positive;
    const Limbs &negative_ = settled.m_negative;
    const bool negative = compare(negative_, positive) > 0;
    const std::string digits = digitsOf(negative ? minus(negative_, positive) : minus(positive, negative_));
    if (digits == "0")
        return digits;
    std::string text = negative ? "-" : "";
    if (m_exponent >= 0) {
        text.append(digits).append(std::size_t(m_exponent), '0');
        return text;
    }
    const std::size_t point = std::size_t(-m_exponent);
    // At exponent -4 the single digit 3 needs three zeros after the point: "0.0003".
    if (digits.size() <= point)
        text.append("0.").append(point - digits.size(), '0').append(digits);
    else
        text.append(digits, 0, digits.size() - point).append(".").append(digits, digits.size() - point);
    // The text has a point here, so the trimming stops there at the latest and "70.0" keeps the
    // zero of 70.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

double ShownSum::value() const
{
    const std::string text = exact();
    double sum = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), sum);
    (void)end;
    // from_chars leaves sum untouched on a range error and does not say which end was passed, so
    // the place of the first nonzero digit decides. Infinity makes finite() false; a tiny sum
    // counts as zero.
    if (error == std::errc::result_out_of_range) {
        // Past the range above (a digit before the point), or below its least value.
        return text.find_first_of("123456789") < text.find('.') ? HUGE_VAL : 0.0;
    }
    return sum;
}

std::string ShownSum::shown() const { return finite() ? shownum(value()) : std::string(); }

} // namespace roadworks
