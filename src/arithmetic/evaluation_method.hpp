#pragma once
// The floating-point evaluation the correctly rounded functions rely on:
// IEEE double operations, each rounded to double, nothing fused. Their error
// bounds count one rounding per operation, and Dekker's exact products
// (double_double.hpp) hold only then. Included by each of those functions'
// files, whatever flags a build passes.

#include <cfloat>

#if defined(__FAST_MATH__)
#error "The correctly rounded functions need IEEE arithmetic: build without -ffast-math"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "The correctly rounded functions need double operations rounded to double (on i386: -msse2 -mfpmath=sse)"
#endif

// The exact sums and products must not be fused, whatever the build says.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif
