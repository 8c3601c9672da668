#pragma once
// The two precisions of the accurate stages: 256-bit fixed point, and
// 1024-bit where the 256-bit error bound cannot decide the rounding. No known
// argument of either function needs more; the 1024-bit rounding is taken as
// it is.

#include "arithmetic/fixed_point.hpp"

namespace viewing::fixed_point {

// stage.template operator()<F>() is the accurate stage with F fraction words.
template <typename Stage>
double RoundedOnLadder(const Stage& stage) {
    RoundingAttempt attempt = stage.template operator()<8>();
    if (!attempt.decided) attempt = stage.template operator()<32>();
    return attempt.value;
}

}  // namespace viewing::fixed_point
