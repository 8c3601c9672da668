#pragma once
// The raster scales of a projection, shared by the single point and the
// batch (internal).

#include <cstdint>
#include <limits>

#include "formulas.hpp"

namespace viewing::detail {

// The integer division traps for these; there is no quotient to use.
inline bool HasQuotient(std::int32_t width, std::int32_t height) {
    return height != 0 && !(width == std::numeric_limits<std::int32_t>::min() && height == -1);
}

// The halves and the scales in the model's arithmetic; only where
// HasQuotient(width, height), and inside the model's environment (a public
// function's guard).
formulas::RasterScales ScalesFor(const float* fov, std::int32_t width, std::int32_t height);

}  // namespace viewing::detail
