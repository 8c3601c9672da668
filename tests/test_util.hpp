#pragma once
// Exact comparison of floats: by their bits, so that -0 differs from +0 and a
// NaN never equals anything by accident.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::test {

inline std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

inline std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// "%a" spelling, for failure messages that show every bit.
inline std::string Hex(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a", d);
    return buffer;
}
inline std::string Hex(float f) { return Hex(static_cast<double>(f)); }

#define EXPECT_SAME_FLOAT(actual, expected)                                   \
    EXPECT_EQ(::viewing::test::Bits(actual), ::viewing::test::Bits(expected)) \
        << #actual " = " << ::viewing::test::Hex(actual) << ", expected " << ::viewing::test::Hex(expected)

#define EXPECT_SAME_VECTOR(actual, expected)     \
    do {                                         \
        const ::viewing::Vector a_ = (actual);   \
        const ::viewing::Vector e_ = (expected); \
        EXPECT_SAME_FLOAT(a_.x, e_.x);           \
        EXPECT_SAME_FLOAT(a_.y, e_.y);           \
        EXPECT_SAME_FLOAT(a_.z, e_.z);           \
    } while (0)

// The view matrix of the camera from -> at.
inline ViewMatrix Frame(Vector from, Vector at) {
    const Camera camera{from, at};
    ViewMatrix m;
    ComputeViewMatrix(&camera, &m);
    return m;
}

}  // namespace viewing::test
