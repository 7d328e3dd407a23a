#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace roadworks::robustness {

// A small seeded generator (splitmix64) whose sequence is the same on every
// compiler and library, so that a seed printed by a failing run replays it
// anywhere; the standard distributions make no such promise.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 <= result < n; n > 0. The bias of a plain modulo is far below what a
    // walk of a few million steps could notice.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    bool percent(int p) { return below(100) < p; }

    template <typename Container>
    const auto &pick(const Container &items)
    {
        return items[std::size_t(below(int(std::size(items))))];
    }

private:
    std::uint64_t m_state;
};

} // namespace roadworks::robustness
