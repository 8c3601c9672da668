#pragma once
// Raster positions as numpy holds them: an (n, 2) array of (sx, sy), float32
// or float64, any strides, split into the library's two float columns.

#include <cstddef>
#include <vector>

#include "point_arrays.hpp"

namespace viewing_python {

// The positions' columns and count of an (n, 2) array; element and strides
// as for PointArray.
struct PixelArray {
    const char* data;
    std::size_t count;
    std::ptrdiff_t row_stride;
    std::ptrdiff_t column_stride;
    Element element;
};

// sx and sy: n floats each. A float64 is taken only where it is a float
// exactly, as for points; returns kAllExact, or the flat index (row * 2 +
// column) of the first value that is not, the columns then incomplete.
std::size_t SplitPixels(const PixelArray& pixels, float* sx, float* sy);

}  // namespace viewing_python
