#pragma once
// The raster scales of a projection, shared by the single point and the
// batch (internal).

#include <cstdint>
#include <limits>

#include "arithmetic/extended.hpp"
#include "formulas.hpp"
#include "tangent/tangent.hpp"

namespace viewing::detail {

// The integer division traps for these; there is no quotient to use.
inline bool HasQuotient(std::int32_t width, std::int32_t height) {
    return height != 0 && !(width == std::numeric_limits<std::int32_t>::min() && height == -1);
}

// What every result that needs the scales is on such a raster.
inline constexpr float kNoQuotient = std::numeric_limits<float>::quiet_NaN();

// The tangent t of half the field, and the halves and the scales, in the
// model's arithmetic; inside the model's environment (a public function's
// guard), the scales only where HasQuotient(width, height). Inline, so that the single point's projection, which
// forms them for every point, makes no call for them.
//
// The model forms the tangent in each scale's formula; both give the same
// double, so it is formed once here. The tangent is the correctly rounded
// one, which gives the same bits whatever the C library's tan would.
inline double HalfFovTangent(const float* fov) {
    return TangentInModelEnvironment(formulas::HalfFovArgument<Extended>(*fov));
}
inline formulas::RasterScales ScalesFor(const float* fov, std::int32_t width, std::int32_t height) {
    return formulas::ScalesOf<Extended>(width, height, HalfFovTangent(fov));
}

}  // namespace viewing::detail
