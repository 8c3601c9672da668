#pragma once
// Unsigned multi-word fixed point for the accurate stages of the correctly
// rounded functions: F fraction words of 32 bits and one integer word, and
// the one rounding of such a value to a double. Every operation is integer
// arithmetic, so it gives the same bits everywhere.

#include <bit>
#include <cstdint>

namespace viewing::fixed_point {

template <int F>
struct Fixed {
    std::uint32_t w[F + 1];  // value = sum of w[j] 2^(32 (j - F)); w[F] is the integer word
};

template <int F>
constexpr Fixed<F> One() {
    Fixed<F> one{};
    one.w[F] = 1;
    return one;
}

template <int F>
bool IsZero(const Fixed<F>& a) {
    for (std::uint32_t v : a.w) {
        if (v != 0) return false;
    }
    return true;
}

// Index of the leading one bit, -1 for zero: a >= 2^(index - 32 F).
template <int F>
int LeadingBit(const Fixed<F>& a) {
    for (int j = F; j >= 0; --j) {
        if (a.w[j] != 0) return 32 * j + 31 - std::countl_zero(a.w[j]);
    }
    return -1;
}

// Bit j of a (0 for j outside the words).
template <int F>
std::uint32_t BitOf(const Fixed<F>& a, int j) {
    if (j < 0 || j >= 32 * (F + 1)) return 0;
    return (a.w[j / 32] >> (j % 32)) & 1;
}

template <int F>
void Add(Fixed<F>& a, const Fixed<F>& b) {
    std::uint64_t carry = 0;
    for (int j = 0; j <= F; ++j) {
        const std::uint64_t s = std::uint64_t{a.w[j]} + b.w[j] + carry;
        a.w[j] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
}

template <int F>
void Subtract(Fixed<F>& a, const Fixed<F>& b) {  // a >= b
    std::uint64_t borrow = 0;
    for (int j = 0; j <= F; ++j) {
        const std::uint64_t d = std::uint64_t{a.w[j]} - b.w[j] - borrow;
        a.w[j] = static_cast<std::uint32_t>(d);
        borrow = (d >> 32) & 1;
    }
}

// Truncated product, low by less than one unit; both below 2^16.
template <int F>
Fixed<F> Multiply(const Fixed<F>& a, const Fixed<F>& b) {
    std::uint32_t p[2 * F + 2] = {};
    for (int i = 0; i <= F; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j <= F; ++j) {
            const std::uint64_t t = std::uint64_t{a.w[i]} * b.w[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        p[i + F + 1] = static_cast<std::uint32_t>(carry);
    }
    Fixed<F> result;
    for (int j = 0; j <= F; ++j) result.w[j] = p[j + F];
    return result;
}

// Truncated quotient by a small integer, low by less than one unit.
template <int F>
void DivideBy(Fixed<F>& a, std::uint32_t d) {
    std::uint64_t rest = 0;
    for (int j = F; j >= 0; --j) {
        const std::uint64_t cur = (rest << 32) | a.w[j];
        a.w[j] = static_cast<std::uint32_t>(cur / d);
        rest = cur % d;
    }
}

// Truncated a 2^-n, low by less than one unit; n >= 0.
template <int F>
void ShiftRight(Fixed<F>& a, int n) {
    const int word = n / 32;
    const int bit = n % 32;
    for (int j = 0; j <= F; ++j) {
        const int k = j + word;
        const std::uint64_t low = k <= F ? a.w[k] : 0;
        const std::uint64_t high = k + 1 <= F ? a.w[k + 1] : 0;
        a.w[j] = static_cast<std::uint32_t>(((high << 32) | low) >> bit);
    }
}

// The quotient num / den (both nonzero) as q 2^(exponent + 1), where q has
// its leading bit at 32 F - 1 and the exponent is returned: the 32 F leading
// bits of the quotient, truncated, so low by less than one unit of q. Long
// division one bit at a time, both operands normalized to the top of F + 1
// words, with one word of headroom.
template <int F>
int Divide(const Fixed<F>& num, const Fixed<F>& den, Fixed<F>* q) {
    const int num_bit = LeadingBit(num);
    const int den_bit = LeadingBit(den);
    constexpr int kTop = 32 * (F + 1) - 1;
    std::uint32_t a[F + 2] = {};
    std::uint32_t d[F + 2] = {};
    auto load = [](std::uint32_t(&dst)[F + 2], const Fixed<F>& src, int shift) {
        const int word = shift / 32;
        const int bit = shift % 32;
        for (int j = F + 1; j >= 0; --j) {
            const int k = j - word;
            const std::uint64_t high = (k >= 0 && k <= F) ? src.w[k] : 0;
            const std::uint64_t low = (k - 1 >= 0 && k - 1 <= F) ? src.w[k - 1] : 0;
            dst[j] = static_cast<std::uint32_t>(((high << 32 | low) << bit) >> 32);
        }
    };
    load(a, num, kTop - num_bit);
    load(d, den, kTop - den_bit);
    int exponent = num_bit - den_bit;  // the quotient in [2^exponent, 2^(exponent + 1))
    auto less = [](const std::uint32_t(&u)[F + 2], const std::uint32_t(&v)[F + 2]) {
        for (int j = F + 1; j >= 0; --j) {
            if (u[j] != v[j]) return u[j] < v[j];
        }
        return false;
    };
    auto double_it = [](std::uint32_t(&u)[F + 2]) {
        for (int j = F + 1; j > 0; --j) u[j] = (u[j] << 1) | (u[j - 1] >> 31);
        u[0] <<= 1;
    };
    if (less(a, d)) {
        double_it(a);
        exponent -= 1;
    }
    *q = Fixed<F>{};
    for (int j = 32 * F - 1; j >= 0; --j) {
        if (!less(a, d)) {
            std::uint64_t borrow = 0;
            for (int k = 0; k <= F + 1; ++k) {
                const std::uint64_t diff = std::uint64_t{a[k]} - d[k] - borrow;
                a[k] = static_cast<std::uint32_t>(diff);
                borrow = (diff >> 32) & 1;
            }
            q->w[j / 32] |= std::uint32_t{1} << (j % 32);
        }
        double_it(a);
    }
    return exponent;
}

// A rounding to double and whether the error bound proves it the correct one.
struct RoundingAttempt {
    double value;  // rounded to nearest
    bool decided;  // false: the error bound straddles a midpoint
};

// v 2^-k rounded to the nearest double, subnormals included, where v is
// within 2^(reliable - 2) units of its last place of the exact value: the
// bits from reliable up below the rounding bit decide unless they all differ
// from it (only then can the exact value lie across the midpoint). Where
// fewer bits than that are reliable, the rounding stays undecided.
template <int F>
RoundingAttempt RoundToDouble(const Fixed<F>& v, int k, int reliable) {
    const int lead = LeadingBit(v);           // bit j weighs 2^(j - 32 F - k)
    const int subnormal = 32 * F + k - 1074;  // the bit of 2^-1074
    const int last = lead - 52 > subnormal ? lead - 52 : subnormal;
    if (lead < 0) return {0.0, false};
    std::uint64_t mantissa = 0;
    for (int j = lead; j >= last; --j) mantissa = (mantissa << 1) | BitOf(v, j);
    const std::uint32_t round = BitOf(v, last - 1);
    bool decided = false;
    for (int j = last - 2; j >= reliable; --j) {
        if (BitOf(v, j) == round) {
            decided = true;
            break;
        }
    }
    mantissa += round;  // a carry to 2^53 (or to 2^52 below the normals) moves the exponent up
    if (last == subnormal) return {std::bit_cast<double>(mantissa), decided};
    const std::uint64_t biased = static_cast<std::uint64_t>(last - 32 * F - k + 52 + 1023);
    return {std::bit_cast<double>((biased << 52) + (mantissa - (std::uint64_t{1} << 52))), decided};
}

// The two precisions of the accurate stages: 256-bit fixed point, and
// 1024-bit where the 256-bit error bound cannot decide the rounding. No known
// argument of either function needs more; the 1024-bit rounding is taken as
// it is. stage.template operator()<F>() is the accurate stage with F
// fraction words.
template <typename Stage>
double RoundedOnLadder(const Stage& stage) {
    RoundingAttempt attempt = stage.template operator()<8>();
    if (!attempt.decided) attempt = stage.template operator()<32>();
    return attempt.value;
}

}  // namespace viewing::fixed_point
