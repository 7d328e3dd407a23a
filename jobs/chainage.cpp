#include "jobs/chainage.h"

#include <cstdint>
#include <optional>

namespace roadworks {
namespace {

// A chainage "K1+234.5": kilometres and metres, in units of the last
// decimal written, and how it was written.
struct Chainage {
    std::size_t begin = 0, end = 0; // where it stands in the label
    std::int64_t units = 0;         // the whole chainage, in steps of 10^-decimals m
    int decimals = 0;
    int metreDigits = 0; // digits before the point of the metres, "000" has 3
    char mark = 'K';
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at`, as a number; none when there are none or too many.
std::optional<std::int64_t> digits(std::string_view text, std::size_t &at, int &count)
{
    std::int64_t value = 0;
    count = 0;
    while (at < text.size() && digit(text[at])) {
        if (++count > 12)
            return std::nullopt;
        value = value * 10 + (text[at++] - '0');
    }
    return count ? std::optional(value) : std::nullopt;
}

// The first chainage at or after `from`.
std::optional<Chainage> findChainage(std::string_view text, std::size_t from)
{
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] != 'K' && text[at] != 'k')
            continue;
        Chainage found{.begin = at, .mark = text[at]};
        std::size_t next = at + 1;
        int count = 0;
        const auto km = digits(text, next, count);
        if (!km || next >= text.size() || text[next] != '+')
            continue;
        ++next;
        const auto metres = digits(text, next, found.metreDigits);
        if (!metres)
            continue;
        std::int64_t fraction = 0;
        if (next + 1 < text.size() && text[next] == '.' && digit(text[next + 1])) {
            ++next;
            const auto value = digits(text, next, found.decimals);
            if (!value || found.decimals > 3)
                continue;
            fraction = *value;
        }
        std::int64_t scale = 1;
        for (int i = 0; i < found.decimals; ++i)
            scale *= 10;
        found.units = (*km * 1000 + *metres) * scale + fraction;
        found.end = next;
        return found;
    }
    return std::nullopt;
}

std::string padded(std::int64_t value, int width)
{
    std::string text = std::to_string(value);
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), '0');
    return text;
}

// The chainage at `units`, written as `style` is.
std::string written(std::int64_t units, const Chainage &style)
{
    std::int64_t scale = 1;
    for (int i = 0; i < style.decimals; ++i)
        scale *= 10;
    const std::int64_t metres = units / scale;
    std::string text(1, style.mark);
    text += std::to_string(metres / 1000) + "+" + padded(metres % 1000, style.metreDigits);
    if (style.decimals > 0)
        text += "." + padded(units % scale, style.decimals);
    return text;
}

} // namespace

std::string nextLabel(std::string_view last)
{
    const std::optional<Chainage> from = findChainage(last, 0);
    if (!from)
        return std::string(last);
    const std::optional<Chainage> to = findChainage(last, from->end);
    if (!to || to->units <= from->units || from->decimals != to->decimals)
        return std::string(last);
    const std::int64_t length = to->units - from->units;
    if (to->units > INT64_MAX / 2 - length)
        return std::string(last);
    std::string next(last.substr(0, from->begin));
    next += written(to->units, *from);
    next += last.substr(from->end, to->begin - from->end);
    next += written(to->units + length, *to);
    next += last.substr(to->end);
    return next;
}

} // namespace roadworks
