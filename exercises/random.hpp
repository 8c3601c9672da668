#pragma once
// The exercises' random numbers: SplitMix64 (Steele, Lea and Flood, "Fast
// splittable pseudorandom number generators", OOPSLA 2014, in the form of
// Vigna's splitmix64.c), written out here so that a seed gives the same
// numbers with every compiler and library, and integers in a range by
// Lemire's multiply-and-reject ("Fast random integer generation in an
// interval", ACM TOMACS 2019), without the bias of a modulo.

#include <cstdint>

namespace viewing::exercises {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    // state += 0x9e3779b97f4a7c15 (2^64 over the golden ratio), then
    // z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9,
    // z = (z ^ (z >> 27)) * 0x94d049bb133111eb, z ^ (z >> 31).
    std::uint64_t Next();

    // Uniform in [0, bound), bound > 0, from the high 32 bits of Next():
    // the 64-bit product with bound, drawn again while its low half falls in
    // the 2^32 mod bound values that would favour some results.
    std::uint32_t Below(std::uint32_t bound);

    // Uniform in [lo, hi], lo <= hi and hi - lo below 2^32 - 1.
    std::int32_t Between(std::int32_t lo, std::int32_t hi);

private:
    std::uint64_t state_;
};

}  // namespace viewing::exercises
