/*
 * One 64-bit counter drives everything here: Next steps it and scrambles a copy, Below scales that
 * draw to a range, and Between shifts the range to start at lo. Below may take several draws, so
 * results depend on the order of calls.
 */
#include "exercises/random.hpp"

namespace viewing::exercises {

std::uint64_t SplitMix64::Next() {
    state_ += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

std::uint32_t SplitMix64::Below(std::uint32_t bound) {
    std::uint64_t product = (Next() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // -bound % bound is 2^32 mod bound, the count of values to refuse.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = (Next() >> 32) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

std::int32_t SplitMix64::Between(std::int32_t lo, std::int32_t hi) {
    // Subtracting in 64 bits avoids signed overflow: -5 to 5 gives span 11.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(Below(span)));
}

}  // namespace viewing::exercises
