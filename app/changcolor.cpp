#include "app/changcolor.h"

#include "numeric/readnum.h"
#include "numeric/roundshort.h"
#include "numeric/shownum.h"
#include "ui/properties.h"
#include "ui/text.h"

#include <QWidget>

#include <array>
#include <optional>

namespace roadworks {
namespace {

// The 16-colour system palette, 0x00BBGGRR.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x00000000, 0x00800000, 0x00008000, 0x00808000, 0x00000080, 0x00800080, 0x00008080, 0x00C0C0C0,
    0x00808080, 0x00FF0000, 0x0000FF00, 0x00FFFF00, 0x000000FF, 0x00FF00FF, 0x0000FFFF, 0x00FFFFFF,
};

std::optional<std::int16_t> tagNumber(const QWidget &label) { return roundshort(readnum(tag(label).toStdString())); }

// The colour of a colour number, none for a number outside the palette.
std::optional<std::uint32_t> paletteColor(int number)
{
    if (number < 0 || number >= int(kPalette.size()))
        return std::nullopt;
    return kPalette[std::size_t(number)];
}

} // namespace

void changcolor(QWidget &label, const std::int16_t &c1, const std::int16_t &c2, const std::int16_t &c3,
                const std::int16_t &c4, const std::int16_t &c5, const std::int16_t &c6, const std::int16_t &c7,
                const std::int16_t &c8)
{
    const std::array<std::int16_t, 8> cycle = {c1, c2, c3, c4, c5, c6, c7, c8};
    if (const auto t = tagNumber(label)) {
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            if (*t == cycle[i]) {
                const std::int16_t next = cycle[(i + 1) % cycle.size()];
                setTag(label, qstr(shownum(next)));
                break;
            }
        }
    }
    // A tag that holds no colour number of the palette leaves the colour as it was.
    if (const auto n = tagNumber(label))
        if (const auto bgr = paletteColor(*n))
            setForeColor(label, *bgr);
}

} // namespace roadworks
