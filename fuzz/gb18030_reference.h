#pragma once

// A UTF-8 text in GB18030, as the C library's iconv writes it: the encoder
// the program has no need of, for the fuzz targets that check its decoding.

#include <iconv.h>

#include <optional>
#include <string>

namespace roadworks::fuzz {

// The UTF-8 text in GB18030, or nothing where the C library has no GB18030
// or gives one that does not read back as it was: the private use area,
// whose mapping changed between the editions of GB18030.
inline std::optional<std::string> inGb18030(const std::string &utf8)
{
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if (lead == 0xEE || (lead == 0xEF && next <= 0xA3))
            return std::nullopt; // U+E000..U+F8FF
    }
    static const iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // the initial state
    std::string out(utf8.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    char *to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(converter, &in, &inLeft, &to, &outLeft);
    if (done == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace roadworks::fuzz
