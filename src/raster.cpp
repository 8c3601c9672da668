#include "raster.hpp"

#include <cstdint>

#include "arithmetic/extended.hpp"
#include "formulas.hpp"
#include "tangent/tangent.hpp"

namespace viewing::detail {

// The model forms the tangent in each scale's formula; both give the same
// double, so it is formed once here. The tangent is the correctly rounded
// one, which gives the same bits whatever the C library's tan would.
formulas::RasterScales ScalesFor(const float* fov, std::int32_t width, std::int32_t height) {
    const double t = TangentInModelEnvironment(formulas::HalfFovArgument<Extended>(*fov));
    return formulas::ScalesOf<Extended>(width, height, t);
}

}  // namespace viewing::detail
