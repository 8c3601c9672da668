#pragma once
// Double-double arithmetic for the correctly rounded functions: a value is
// hi + lo. The products are Dekker's, exact without a fused multiply-add, so
// the file that includes this must not let the compiler contract them
// (-ffp-contract=off, and the pragma in the file itself).

#include <bit>
#include <cstdint>

namespace viewing::double_double {

// 2^e, for -1022 <= e <= 1023.
inline double Pow2(int e) { return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52); }

struct DD {
    double hi;
    double lo;
};

// Exact when |a| >= |b| or a == 0.
inline DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Exact for any a, b.
inline DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Exact unless the error term underflows (|a b| below 2^-969).
inline DD TwoProduct(double a, double b) {
    constexpr double kSplit = 0x1p27 + 1;  // Veltkamp's splitter for 53 bits
    const double p = a * b;
    const double ca = kSplit * a;
    const double cb = kSplit * b;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// v rounded to the nearest double, where the exact value lies within bound
// of it: rounding is monotonic, so if both ends of the interval round alike,
// so does every point inside. False where they do not (the bound straddles a
// midpoint), and *rounded is left as it was.
inline bool RoundedWithin(DD v, double bound, double* rounded) {
    const double low = v.hi + (v.lo - bound);
    const double high = v.hi + (v.lo + bound);
    if (low != high) return false;
    *rounded = low;
    return true;
}

}  // namespace viewing::double_double
