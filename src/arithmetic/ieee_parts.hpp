#pragma once
// A double taken apart into its integer significand and exponent, and the
// quiet NaN the correctly rounded functions return.

#include <bit>
#include <cstdint>
#include <limits>

namespace viewing::ieee_parts {

struct Binary {
    std::uint64_t m;  // |x| = m 2^e with 2^52 <= m < 2^53, subnormals too
    int e;
};

// ax finite and positive.
inline Binary Decompose(double ax) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) {
        const int shift = std::countl_zero(fraction) - 11;
        return {fraction << shift, -1074 - shift};
    }
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// The result for an infinite or NaN argument.
inline double QuietNaN() { return std::numeric_limits<double>::quiet_NaN(); }

}  // namespace viewing::ieee_parts
