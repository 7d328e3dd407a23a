#pragma once

// What a fuzz target does when a property fails: it says which property, with
// the values involved, and aborts, so that libFuzzer keeps the input.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace roadworks::fuzz {

// The shortest digits that read back as the double, and its exact hex form:
// the first is what a person reads, the second tells neighbours apart.
inline std::string show(double x)
{
    char buffer[64];
    std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
    text += " (";
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::hex).ptr);
    text += ")";
    return text;
}

// A text in double quotes, every byte outside printable ASCII as \xNN, so that
// a failure shows invisible and invalid bytes as they are.
inline std::string quoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    out += "\"";
    return out;
}

[[noreturn]] inline void fail(const char *property, const std::string &details)
{
    std::fprintf(stderr, "\nproperty failed: %s\n%s\n", property, details.c_str());
    std::abort();
}

} // namespace roadworks::fuzz

// The details are worked out only when the property fails.
#define FUZZ_EXPECT(property, details)                                                                                 \
    do {                                                                                                               \
        if (!(property))                                                                                               \
            ::roadworks::fuzz::fail(#property, details);                                                               \
    } while (false)
