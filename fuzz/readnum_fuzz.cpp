// readnum on any bytes a user could type or paste into a field: the result is
// a finite double, and it is the value that a second, independent reading of
// the same number syntax gives.

#include "fuzz/expect.h"
#include "numeric/readnum.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

using roadworks::fuzz::quoted;
using roadworks::fuzz::show;

// The text as the number syntax sees it: the full-width forms an input method
// types become their ASCII twins, any other non-ASCII byte becomes one that no
// number continues with.
std::string asAscii(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(rest[k]); };
        if (rest.size() >= 3 && at(0) == 0xEF && at(1) == 0xBC && at(2) >= 0x90 && at(2) <= 0x99) {
            out.push_back(static_cast<char>('0' + (at(2) - 0x90)));                        // "０".."９"
        } else if (rest.starts_with("\xEF\xBC\x8E") || rest.starts_with("\xE3\x80\x82")) { // "．", "。"
            out.push_back('.');
        } else if (rest.starts_with("\xEF\xBC\x8D")) { // "－"
            out.push_back('-');
        } else if (rest.starts_with("\xE3\x80\x80")) { // the ideographic space
            out.push_back(' ');
        } else {
            out.push_back(at(0) < 0x80 ? rest[0] : '#');
            ++i;
            continue;
        }
        i += 3;
    }
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of an ASCII text, found by the grammar and converted
// by the C library's strtod in the "C" locale object: a converter that shares
// nothing with readnum's, and that sees overflow and underflow for itself; and
// whether the number, with blanks around it, is the whole text.
struct Expected {
    double value;
    bool entire;
};

bool blanksFrom(std::string_view text, std::size_t from)
{
    return text.find_first_not_of(" \t", from) == std::string_view::npos;
}

Expected expectedValue(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t &k) {
        std::size_t count = 0;
        for (; k < text.size() && isDigit(text[k]); ++k)
            ++count;
        return count;
    };
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && text[i] == '-')
        ++i;
    std::size_t digits = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += digitsFrom(i);
    }
    if (digits == 0)
        return {0.0, blanksFrom(text, 0)};
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (digitsFrom(k) > 0)
            end = k;
    }
    const std::string number(text.substr(start, end - start));
    const double value = strtod_l(number.c_str(), nullptr, cLocale);
    return {std::isinf(value) ? std::copysign(DBL_MAX, value) : value, blanksFrom(text, end)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const double value = roadworks::readnum(text);
    FUZZ_EXPECT(std::isfinite(value), quoted(text) + " read as " + show(value));

    const Expected expected = expectedValue(asAscii(text));
    FUZZ_EXPECT(value == expected.value && std::signbit(value) == std::signbit(expected.value),
                quoted(text) + " read as " + show(value) + ", expected " + show(expected.value));
    FUZZ_EXPECT(roadworks::readsEntirely(text) == expected.entire,
                quoted(text) + (expected.entire ? " is one number" : " is not wholly one number"));
    const roadworks::NumberRead both = roadworks::readnumFully(text);
    FUZZ_EXPECT(
        both.value == value && std::signbit(both.value) == std::signbit(value) && both.entire == expected.entire,
        quoted(text) + " read in one reading as " + show(both.value) + (both.entire ? ", wholly" : ", in part"));
    return 0;
}
