#pragma once
// The arithmetic of every formula in the library.
//
// Each product, quotient, sum and difference is rounded to a 64-bit
// significand (round to nearest, ties to even) when it is formed; each stored
// quantity is rounded once to float. Formulas are written operand by operand
// with explicit Extended(...) wrapping, so that no operation is ever carried
// out in float or double by accident.

#if defined(__FAST_MATH__)
#error "viewing needs IEEE arithmetic: build without -ffast-math"
#endif

#include <cmath>
#include <cstdint>
#include <limits>

namespace viewing {

// The x87 80-bit format: where long double is it, it is used as is.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "viewing needs long double with a 64-bit significand");

// One rounding from the extended result to the stored float.
inline float ToFloat(Extended e) { return static_cast<float>(e); }
inline double ToDouble(Extended e) { return static_cast<double>(e); }

// The extended square root of a double: the correctly rounded 64-bit
// significand root, which the caller then rounds to float. Taking the root in
// double and rounding that to float is a double rounding of a different kind
// and parts from this one when the double root lands on a float midpoint.
inline Extended SqrtOfDouble(double d) { return std::sqrt(static_cast<Extended>(d)); }

}  // namespace viewing
