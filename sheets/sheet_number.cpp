/*
 * Writes field texts for the calculation sheet, keeping a number as it stands where possible and
 * rewriting it only when it is too long or out of range.
 */
#include "sheets/sheet_number.h"

#include "numeric/readnum.h"
#include "numeric/shownum.h"
#include "sheets/fields.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace roadworks {
namespace {

constexpr std::size_t kMostDigits = 17; // as many as any double needs

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The digits of the text before its exponent, without the leading zeros.
std::size_t significantDigits(std::string_view text)
{
    // Zeros count only after the first other digit: "0.0120" has three, and the exponent adds
    // none.
    std::size_t digits = 0;
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            ++digits;
        else if (c == '0' && digits > 0)
            ++digits;
    }
    return digits;
}

} // namespace

bool holdsNumber(const std::string &text) { return !isBlank(text) && readsEntirely(text); }

std::string sheetNumber(const std::string &text)
{
    // from_chars does not skip blanks, so without the trim " 1e400" would fail as malformed and
    // miss the range test below.
    const std::string_view number = trimmed(text);
    double value = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec != std::errc::result_out_of_range && significantDigits(number) <= kMostDigits)
        return text;
    return shownumExact(readnum(text));
}

std::string sheetQuantity(const std::string &text)
{
    // Blanks go first, so that an empty field is not quoted as text.
    if (isBlank(text))
        return "（空）";
    return readsEntirely(text) ? sheetNumber(text) : quotedText(text);
}

} // namespace roadworks
