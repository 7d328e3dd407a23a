#include "numeric/readnum.h"

#include <cfloat>
#include <charconv>
#include <optional>
#include <string>

namespace roadworks {
namespace {

// One character of a field's text as the number syntax sees it: its ASCII
// twin for the full-width forms, '\0' for any other non-ASCII character.
struct Unit {
    char ascii;
    std::size_t length;
};

Unit unitAt(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return {static_cast<char>(lead), 1};
    if (i + 2 < text.size()) {
        // U+FF0D "－", U+FF0E "．", U+FF10..U+FF19 "０".."９": EF BC 8D..99
        if (lead == 0xEF && byte(i + 1) == 0xBC) {
            const unsigned char last = byte(i + 2);
            if (last == 0x8D)
                return {'-', 3};
            if (last == 0x8E)
                return {'.', 3};
            if (last >= 0x90 && last <= 0x99)
                return {static_cast<char>('0' + (last - 0x90)), 3};
        }
        // U+3000, the ideographic space that a full-width input method types,
        // and U+3002 "。", its full stop in Chinese punctuation mode
        if (lead == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80)
            return {' ', 3};
        if (lead == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x82)
            return {'.', 3};
    }
    return {'\0', 1};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents are read up to this far beyond the number of digits, which can
// move the point by as much; a bigger one is as far out of range either way.
constexpr long kExponentLimit = 100000;

// Field texts are nearly always plain ASCII numbers ("1073.5", "0.035"):
// from_chars then reads the number in place. Its syntax is ours once the
// number begins with a digit, a point or "-" (no "inf", "nan" or "+"), and
// what stops it is plain ASCII that cannot continue a number. Anything else, a
// full-width character, an "e" that from_chars left alone or a value beyond
// the range, is left to the general reading below.
struct Reading {
    double value = 0.0;
    std::size_t end = 0; // where the number ends; 0 when the text holds none
};

std::optional<Reading> readPlain(std::string_view text)
{
    const char *i = text.data();
    const char *const end = text.data() + text.size();
    while (i != end && (*i == ' ' || *i == '\t'))
        ++i;
    const char *const first = i != end && *i == '-' ? i + 1 : i;
    if (first == end || !(isDigit(*first) || *first == '.'))
        return std::nullopt;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(i, end, value);
    if (error != std::errc())
        return std::nullopt;
    if (stop != end && (static_cast<unsigned char>(*stop) >= 0x80 || *stop == 'e' || *stop == 'E'))
        return std::nullopt;
    return Reading{value, static_cast<std::size_t>(stop - text.data())};
}

// The number at the start of a text, as the syntax reads it: its sign, its
// digits with the point left out, how many come before the point, the
// exponent written, and where it ends (0: the text holds none).
struct Scan {
    bool negative = false;
    std::string digits;
    std::size_t wholeDigits = 0;
    long exponent = 0;
    std::size_t end = 0;
};

Scan scan(std::string_view text)
{
    std::size_t i = 0;
    Unit u{};
    const auto peek = [&] { return i < text.size() ? (u = unitAt(text, i)).ascii : '\0'; };
    const auto take = [&](std::string &into) {
        into.push_back(u.ascii);
        i += u.length;
    };

    // peek() leaves u as it was at the end of the text, so test what it returns.
    for (char c = peek(); c == ' ' || c == '\t'; c = peek())
        i += u.length;

    Scan found;
    found.negative = peek() == '-';
    if (found.negative)
        i += u.length;
    while (isDigit(peek())) {
        take(found.digits);
        ++found.wholeDigits;
    }
    if (peek() == '.') {
        i += u.length;
        while (isDigit(peek()))
            take(found.digits);
    }
    if (found.digits.empty())
        return {};

    if (const char mark = peek(); mark == 'e' || mark == 'E') {
        // An exponent counts only when a digit follows: "12e" reads as 12.
        std::size_t j = i + u.length;
        bool minus = false;
        if (j < text.size()) {
            const Unit sign = unitAt(text, j);
            if (sign.ascii == '+' || sign.ascii == '-') {
                minus = sign.ascii == '-';
                j += sign.length;
            }
        }
        bool anyDigit = false;
        long value = 0;
        for (Unit d{}; j < text.size() && isDigit((d = unitAt(text, j)).ascii); j += d.length) {
            anyDigit = true;
            if (value < kExponentLimit + static_cast<long>(found.digits.size()))
                value = value * 10 + (d.ascii - '0');
        }
        if (anyDigit) {
            i = j;
            found.exponent = minus ? -value : value;
        }
    }
    found.end = i;
    return found;
}

Reading readGeneral(std::string_view text)
{
    const Scan found = scan(text);
    if (found.digits.empty())
        return {};
    const std::string &digits = found.digits;
    const std::size_t wholeDigits = found.wholeDigits;

    // The number in plain ASCII, as from_chars reads it.
    std::string number = found.negative ? "-" : "";
    if (wholeDigits == 0)
        number.push_back('0');
    number.append(digits, 0, wholeDigits);
    if (digits.size() > wholeDigits) {
        number.push_back('.');
        number.append(digits, wholeDigits);
    }
    if (found.exponent != 0) {
        number.push_back('e');
        number += std::to_string(found.exponent);
    }

    double value = 0.0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Beyond the range: the order of magnitude tells overflow from underflow.
        const std::size_t firstSignificant = digits.find_first_not_of('0');
        if (firstSignificant == std::string::npos)
            return {found.negative ? -0.0 : 0.0, found.end};
        const long magnitude =
            static_cast<long>(wholeDigits) - static_cast<long>(firstSignificant) - 1 + found.exponent;
        value = magnitude > 0 ? DBL_MAX : 0.0;
        if (found.negative)
            value = -value;
    }
    return {value, found.end};
}

Reading read(std::string_view text)
{
    if (const auto plain = readPlain(text))
        return *plain;
    return readGeneral(text);
}

bool onlyBlanks(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size();) {
        const Unit u = unitAt(text, i);
        if (u.ascii != ' ' && u.ascii != '\t')
            return false;
        i += u.length;
    }
    return true;
}

} // namespace

double readnum(std::string_view text)
{
    if (const auto plain = readPlain(text))
        return plain->value;
    return readGeneral(text).value;
}

NumberRead readnumFully(std::string_view text)
{
    const Reading reading = read(text);
    return {reading.value, onlyBlanks(text, reading.end)};
}

bool readsEntirely(std::string_view text) { return readnumFully(text).entire; }

DecimalRead readDecimal(std::string_view text)
{
    const Scan found = scan(text);
    DecimalRead read;
    read.negative = found.negative;
    read.digits = found.digits;
    read.exponent = found.exponent - static_cast<long>(found.digits.size() - found.wholeDigits);
    return read;
}

} // namespace roadworks
