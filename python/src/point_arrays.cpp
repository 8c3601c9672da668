#include "point_arrays.hpp"

#include <bit>
#include <cstring>

namespace viewing_python {
namespace {

// Small enough for a block and its results to stay in the first-level cache;
// large enough that the batch's once-per-call setup (the tangent) is noise.
constexpr std::size_t kBlock = 1024;

bool ExactFloat(double d, float* f) {
    *f = static_cast<float>(d);
    return std::bit_cast<std::uint64_t>(static_cast<double>(*f)) == std::bit_cast<std::uint64_t>(d);
}

// Points [begin, begin + n) into out; kAllExact or the flat index of the
// first inexact value.
std::size_t Gather(const PointArray& points, std::size_t begin, std::size_t n, viewing::Vector* out) {
    const char* row = points.data + static_cast<std::ptrdiff_t>(begin) * points.row_stride;
    if (points.element == Element::Float32) {
        if (points.row_stride == 3 * sizeof(float) && points.column_stride == sizeof(float)) {
            std::memcpy(out, row, n * sizeof(viewing::Vector));
            return kAllExact;
        }
        for (std::size_t i = 0; i < n; ++i, row += points.row_stride) {
            float xyz[3];
            for (int c = 0; c < 3; ++c) std::memcpy(&xyz[c], row + c * points.column_stride, sizeof(float));
            out[i] = {xyz[0], xyz[1], xyz[2]};
        }
        return kAllExact;
    }
    for (std::size_t i = 0; i < n; ++i, row += points.row_stride) {
        float xyz[3];
        for (int c = 0; c < 3; ++c) {
            double d;
            std::memcpy(&d, row + c * points.column_stride, sizeof(double));
            if (!ExactFloat(d, &xyz[c])) return (begin + i) * 3 + static_cast<std::size_t>(c);
        }
        out[i] = {xyz[0], xyz[1], xyz[2]};
    }
    return kAllExact;
}

}  // namespace

std::size_t TransformPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, viewing::Vector* out) {
    for (std::size_t begin = 0; begin < points.count; begin += kBlock) {
        const std::size_t n = points.count - begin < kBlock ? points.count - begin : kBlock;
        if (const std::size_t bad = Gather(points, begin, n, out + begin); bad != kAllExact) return bad;
        viewing::TransformPoints(&matrix, out + begin, n);
    }
    return kAllExact;
}

std::size_t ProjectPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, float fov,
                              std::int32_t width, std::int32_t height, float* out) {
    viewing::Vector work[kBlock];
    float sx[kBlock], sy[kBlock];
    for (std::size_t begin = 0; begin < points.count; begin += kBlock) {
        const std::size_t n = points.count - begin < kBlock ? points.count - begin : kBlock;
        if (const std::size_t bad = Gather(points, begin, n, work); bad != kAllExact) return bad;
        viewing::ProjectPoints(&matrix, work, sx, sy, n, &fov, width, height);
        float* pair = out + 2 * begin;
        for (std::size_t i = 0; i < n; ++i) {
            pair[2 * i] = sx[i];
            pair[2 * i + 1] = sy[i];
        }
    }
    return kAllExact;
}

}  // namespace viewing_python
