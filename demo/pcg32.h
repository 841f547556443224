#pragma once

#include <cstdint>

namespace demo {

// A small permuted congruential generator (PCG32). Its output is fixed by the
// algorithm alone, so demo data stays the same for a seed on every compiler and
// standard library, which the standard distributions do not promise.
class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed, std::uint64_t stream = 54)
        : m_increment((stream << 1u) | 1u)
    {
        next();
        m_state += seed;
        next();
    }

    std::uint32_t next()
    {
        const std::uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + m_increment;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    // Uniform in [0, bound); bound > 0. Rejection keeps it free of modulo bias.
    std::uint32_t below(std::uint32_t bound)
    {
        const std::uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            const std::uint32_t r = next();
            if (r >= threshold)
                return r % bound;
        }
    }

    // Uniform in [low, high].
    int between(int low, int high)
    {
        return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
    }

    // True with probability percent / 100.
    bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_increment;
};

} // namespace demo
