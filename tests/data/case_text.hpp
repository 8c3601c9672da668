#pragma once
// The text of the stored cases and the random sequence their inputs are
// drawn from, shared by the generator's sections.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "viewing/vector.hpp"

namespace viewing::stored {

using Floats = std::vector<float>;

// One line: a tag, then floats and doubles in C hex, integers in decimal.
class Line {
public:
    explicit Line(const char* tag) : text_(tag) {}
    // A NaN as its bits, so that its sign and payload are kept.
    Line& operator<<(double d) {
        char buffer[48];
        if (std::isnan(d)) {
            std::snprintf(buffer, sizeof buffer, " nan:%016llx",
                          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
        } else {
            std::snprintf(buffer, sizeof buffer, " %a", d);
        }
        text_ += buffer;
        return *this;
    }
    Line& operator<<(float f) {
        if (!std::isnan(f)) return *this << static_cast<double>(f);
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, " nan:%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(f)));
        text_ += buffer;
        return *this;
    }
    Line& operator<<(std::int32_t i) {
        text_ += ' ';
        text_ += std::to_string(i);
        return *this;
    }
    Line& operator<<(const char* word) {
        text_ += ' ';
        text_ += word;
        return *this;
    }
    Line& operator<<(Vector v) { return *this << v.x << v.y << v.z; }
    Line& operator<<(const Floats& fs) {
        for (float f : fs) *this << f;
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
    int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1))); }
    bool Coin() { return (Next() >> 63) != 0; }
    float Sign() { return Coin() ? 1.0f : -1.0f; }
    // 24 random significand bits, value in [2^e, 2^(e+1)), either sign
    // (rounded where that lies below the normal range).
    float Scaled(int e) {
        const float m = static_cast<float>(static_cast<std::int32_t>((Next() >> 41) | 0x800000u));
        return Sign() * std::ldexp(m, e - 23);
    }
    // A double of 53 random bits in [2^e, 2^(e+1)).
    double ScaledDouble(int e) {
        return std::ldexp(static_cast<double>((Next() >> 11) | (std::uint64_t{1} << 52)), e - 52);
    }
    template <typename T, std::size_t N>
    T Pick(const T (&table)[N]) {
        return table[Below(N)];
    }

private:
    std::uint64_t state_;
};

}  // namespace viewing::stored
