#pragma once
// Unsigned multi-word fixed point for the accurate stages of the correctly
// rounded functions: F fraction words of 32 bits and one integer word. Every
// operation is integer arithmetic, so it gives the same bits everywhere.

#include <bit>
#include <cstdint>

namespace viewing::fixed_point {

template <int F>
struct Fixed {
    std::uint32_t w[F + 1];  // value = sum of w[j] 2^(32 (j - F)); w[F] is the integer word
};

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

}  // namespace viewing::fixed_point
