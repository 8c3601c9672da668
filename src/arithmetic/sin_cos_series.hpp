#pragma once
// The Taylor series of sin r and cos r in multi-word fixed point, for the
// accurate stages of the correctly rounded functions.

#include <cstdint>

#include "arithmetic/fixed_point.hpp"

namespace viewing::fixed_point {

// sin r from first = r, or cos r (cosine) from first = 1, with r2 = r^2:
// term n is term n - 1 times r2 over (2n)(2n + 1), or (2n - 1)(2n), added
// with alternating signs until a term truncates to zero.
//
// Error bound, in units of 2^-32F: a term's product and quotient each
// truncate, so it is low by less than 2 units besides what it carries over
// from the term before (that one's error times r2 / ((2n)(2n + 1))). The
// callers bound the sum of these and of the terms left out from their r.
template <int F>
Fixed<F> SinCosSeries(const Fixed<F>& first, const Fixed<F>& r2, bool cosine) {
    Fixed<F> sum = first;
    Fixed<F> term = first;
    for (std::uint32_t n = 1;; ++n) {
        term = Multiply(term, r2);
        DivideBy(term, cosine ? (2 * n - 1) * (2 * n) : (2 * n) * (2 * n + 1));
        if (IsZero(term)) break;
        if (n % 2 == 1) {
            Subtract(sum, term);
        } else {
            Add(sum, term);
        }
    }
    return sum;
}

}  // namespace viewing::fixed_point
