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
#include <type_traits>

#include "arithmetic/soft_extended.hpp"

namespace viewing {

namespace extended_detail {
#if defined(VIEWING_SOFT_EXTENDED) && VIEWING_SOFT_EXTENDED
inline constexpr bool kSoftRequested = true;
#else
inline constexpr bool kSoftRequested = false;
#endif

// long double is the x87 80-bit format: its significand and its exponent
// range, subnormals included.
inline constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                         std::numeric_limits<long double>::max_exponent == 16384 &&
                                         std::numeric_limits<long double>::min_exponent == -16381;
}  // namespace extended_detail

// Where long double is the x87 format it is used as is; elsewhere, or when
// VIEWING_SOFT_EXTENDED asks for it, the software form gives the same bits.
using Extended = std::conditional_t<extended_detail::kLongDoubleIsX87 && !extended_detail::kSoftRequested, long double,
                                    SoftExtended>;

// e, hidden from the optimizer's knowledge of where it came from. Given an
// extended operation on two floats rounded to float, GCC and Clang emit the
// float operation instead: the same value, but on x86 the SSE rule for two
// NaN operands (keep the first) replaces the x87 one (keep the larger
// significand). An operand passed through here keeps the operation x87.
template <typename E>
inline E Opaque(E e) {
    if constexpr (std::is_same_v<E, long double>) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
        __asm__("" : "+t"(e));  // on the x87 stack, where the operation finds it
#endif
    }
    return e;
}

// One rounding from the extended result to the stored float.
inline float ToFloat(Extended e) { return static_cast<float>(e); }
inline double ToDouble(Extended e) { return static_cast<double>(e); }

namespace extended_detail {
template <typename E>
E SqrtOfDoubleIn(double d) {
    if constexpr (std::is_same_v<E, SoftExtended>) {
        return SoftExtended::SqrtOfDouble(d);
    } else {
        return std::sqrt(static_cast<E>(d));
    }
}
}  // namespace extended_detail

// The extended square root of a double: the correctly rounded 64-bit
// significand root, which the caller then rounds to float. Taking the root in
// double and rounding that to float is a double rounding of a different kind
// and parts from this one when the double root lands on a float midpoint.
inline Extended SqrtOfDouble(double d) { return extended_detail::SqrtOfDoubleIn<Extended>(d); }

}  // namespace viewing
