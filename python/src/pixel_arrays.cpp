/*
 * Walks the rows by byte strides and deals each pair out to two float columns, stopping at the
 * first float64 that a float cannot hold exactly.
 */
#include "pixel_arrays.hpp"

#include <cstring>

namespace viewing_python {

std::size_t SplitPixels(const PixelArray& pixels, float* sx, float* sy) {
    const char* row = pixels.data;
    float* const columns[2] = {sx, sy};
    for (std::size_t i = 0; i < pixels.count; ++i, row += pixels.row_stride) {
        for (int c = 0; c < 2; ++c) {
            const char* at = row + c * pixels.column_stride;
            if (pixels.element == Element::Float32) {
                // memcpy because arbitrary strides may leave a value unaligned.
                std::memcpy(&columns[c][i], at, sizeof(float));
                continue;
            }
            double d;
            std::memcpy(&d, at, sizeof(double));
            // 0.5 passes and 0.1 is refused; a refusal at row 4, column 1 returns 9.
            if (!ExactFloat(d, &columns[c][i])) return i * 2 + static_cast<std::size_t>(c);
        }
    }
    return kAllExact;
}

}  // namespace viewing_python
