#include "point_arrays.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace viewing_python {
namespace {

// Small enough for a chunk (48 KiB of points) to stay in the second-level
// cache; large enough that the batch's once-per-call setup (the model's
// environment, the tangent) is spread over many points.
constexpr std::size_t kChunk = 4096;

std::size_t ChunkAt(std::size_t begin, std::size_t count) { return count - begin < kChunk ? count - begin : kChunk; }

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

// Rows of three contiguous floats, each row a Vector where it stands.
bool AreVectors(const PointArray& points) {
    return points.element == Element::Float32 &&
           (points.count <= 1 || points.row_stride == static_cast<std::ptrdiff_t>(sizeof(viewing::Vector))) &&
           points.column_stride == sizeof(float) &&
           reinterpret_cast<std::uintptr_t>(points.data) % alignof(viewing::Vector) == 0;
}

}  // namespace

bool ExactFloat(double d, float* f) {
    *f = static_cast<float>(d);
    return std::bit_cast<std::uint64_t>(static_cast<double>(*f)) == std::bit_cast<std::uint64_t>(d);
}

std::size_t TransformPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, viewing::Vector* out,
                                unsigned threads) {
    if (threads != 1) {
        if (const std::size_t bad = Gather(points, 0, points.count, out); bad != kAllExact) return bad;
        viewing::TransformPoints(&matrix, out, points.count, threads);
        return kAllExact;
    }
    for (std::size_t begin = 0; begin < points.count; begin += kChunk) {
        const std::size_t n = ChunkAt(begin, points.count);
        if (const std::size_t bad = Gather(points, begin, n, out + begin); bad != kAllExact) return bad;
        viewing::TransformPoints(&matrix, out + begin, n);
    }
    return kAllExact;
}

std::size_t ProjectPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, float fov,
                              std::int32_t width, std::int32_t height, float* sx, float* sy, unsigned threads) {
    if (AreVectors(points)) {
        viewing::ProjectPointsToScreen(&matrix, reinterpret_cast<const viewing::Vector*>(points.data), sx, sy,
                                       points.count, &fov, width, height, threads);
        return kAllExact;
    }
    // On the heap: a thread's stack may be small.
    const std::size_t work_size = threads == 1 ? ChunkAt(0, points.count) : points.count;
    const auto work_block = std::make_unique_for_overwrite<viewing::Vector[]>(work_size);
    viewing::Vector* work = work_block.get();
    if (threads != 1) {
        if (const std::size_t bad = Gather(points, 0, points.count, work); bad != kAllExact) return bad;
        viewing::ProjectPointsToScreen(&matrix, work, sx, sy, points.count, &fov, width, height, threads);
        return kAllExact;
    }
    for (std::size_t begin = 0; begin < points.count; begin += kChunk) {
        const std::size_t n = ChunkAt(begin, points.count);
        if (const std::size_t bad = Gather(points, begin, n, work); bad != kAllExact) return bad;
        viewing::ProjectPointsToScreen(&matrix, work, sx + begin, sy + begin, n, &fov, width, height);
    }
    return kAllExact;
}

}  // namespace viewing_python
