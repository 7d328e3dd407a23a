#pragma once

// Text looked at eight bytes at a time, as one 64-bit word: where most of a
// text is ASCII, a word at a time costs an eighth of a byte at a time.

#include <bit>
#include <cstdint>
#include <cstring>

namespace roadworks::words {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;

// The eight bytes there, as a word.
inline std::uint64_t at(const char *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether none of the word's bytes is beyond ASCII.
constexpr bool ascii(std::uint64_t word) { return (word & kHighs) == 0; }

// A word whose bytes are all c.
constexpr std::uint64_t everyByte(char c) { return kOnes * static_cast<unsigned char>(c); }

// Whether some byte of the word is c: a byte is zero in word ^ everyByte(c)
// exactly where it is c, and (x - 1…1) & ~x & 80…80 is nonzero exactly where
// x has a zero byte (it may mark a byte above that one as well).
constexpr bool holds(std::uint64_t word, char c)
{
    const std::uint64_t x = word ^ everyByte(c);
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// How many bytes of the word are c: a byte b of x is zero exactly when
// ((b & 7F) + 7F) | b has no high bit, with no carry into the next byte.
constexpr int count(std::uint64_t word, char c)
{
    const std::uint64_t x = word ^ everyByte(c);
    return std::popcount(~(((x & kLow7) + kLow7) | x | kLow7));
}

} // namespace roadworks::words
