#include "point_arrays.hpp"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "batch/threads.hpp"
#include "float_arrays.hpp"

namespace viewing_python {
namespace {

// Small enough for a chunk (96 KiB of points) to stay in the second-level
// cache; large enough that the batch's once-per-call setup (the model's
// environment, the tangent) is spread over many points.
constexpr std::size_t kChunk = 8192;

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
    // Every value converted and judged in a loop with no way out, which the
    // compiler vectorises where the values are contiguous; the first
    // inexact one is looked for only where there is one.
    bool exact = true;
    if (points.row_stride == 3 * sizeof(double) && points.column_stride == sizeof(double)) {
        // A Vector is three floats (static_assert in vector.hpp's terms).
        float* xyz = &out->x;
        std::uint64_t differ = 0;
        for (std::size_t k = 0; k < 3 * n; ++k) {
            double d;
            std::memcpy(&d, row + k * sizeof(double), sizeof(double));
            xyz[k] = static_cast<float>(d);
            differ |= std::bit_cast<std::uint64_t>(static_cast<double>(xyz[k])) ^ std::bit_cast<std::uint64_t>(d);
        }
        exact = differ == 0;
    } else {
        const char* at = row;
        for (std::size_t i = 0; i < n; ++i, at += points.row_stride) {
            float xyz[3];
            for (int c = 0; c < 3; ++c) {
                double d;
                std::memcpy(&d, at + c * points.column_stride, sizeof(double));
                exact &= ExactFloat(d, &xyz[c]);
            }
            out[i] = {xyz[0], xyz[1], xyz[2]};
        }
    }
    if (exact) return kAllExact;
    for (std::size_t i = 0; i < n; ++i, row += points.row_stride) {
        for (int c = 0; c < 3; ++c) {
            double d;
            float f;
            std::memcpy(&d, row + c * points.column_stride, sizeof(double));
            if (!ExactFloat(d, &f)) return (begin + i) * 3 + static_cast<std::size_t>(c);
        }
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

// Points [begin, end) a chunk at a time: each read into place(its first
// index), then handed to run(first index, count, where it was read).
// kAllExact, or the flat index of the first inexact value, where it stops.
template <class Place, class Run>
std::size_t ByChunks(const PointArray& points, std::size_t begin, std::size_t end, Place place, Run run) {
    for (std::size_t at = begin; at < end; at += kChunk) {
        const std::size_t n = ChunkAt(at, end);
        viewing::Vector* read = place(at);
        if (const std::size_t bad = Gather(points, at, n, read); bad != kAllExact) return bad;
        run(at, n, read);
    }
    return kAllExact;
}

// slice(worker, begin, end), which returns as ByChunks does, over count
// points: on the calling thread alone for 1, else on the slices and threads
// of the library's batch, so that each worker reads its own slices where it
// computes them. Returns the first inexact value's flat index of them all;
// a slice after one already refused is skipped.
template <class Slice>
std::size_t OnThreads(std::size_t count, unsigned threads, const Slice& slice) {
    if (threads == 1) return slice(0, 0, count);
    std::atomic<std::size_t> first{kAllExact};
    viewing::batch::ForSlices(count, threads, [&](std::size_t worker, std::size_t begin, std::size_t end) {
        if (first.load(std::memory_order_relaxed) < 3 * begin) return;
        const std::size_t bad = slice(worker, begin, end);
        std::size_t seen = first.load(std::memory_order_relaxed);
        while (bad < seen && !first.compare_exchange_weak(seen, bad, std::memory_order_relaxed)) {
        }
    });
    return first.load(std::memory_order_relaxed);
}

// The points read a chunk at a time into each worker's own room, then
// run(first index, count, where they were read), on threads as OnThreads.
template <class Run>
std::size_t ReadAndRun(const PointArray& points, unsigned threads, const Run& run) {
    // A chunk's room for each worker, on the heap: a thread's stack may be
    // small.
    const std::size_t workers = threads == 1 ? 1 : viewing::batch::WorkerCount(points.count, threads);
    const std::size_t room = ChunkAt(0, points.count);
    const auto work = std::make_unique_for_overwrite<viewing::Vector[]>(workers * room);
    return OnThreads(points.count, threads, [&](std::size_t worker, std::size_t begin, std::size_t end) {
        viewing::Vector* mine = work.get() + worker * room;
        return ByChunks(
            points, begin, end, [&](std::size_t) { return mine; }, run);
    });
}

}  // namespace

pybind11::array NativePoints(const pybind11::array& points) {
    if (HoldsFloats(points, sizeof(float))) return NativeFloats<float>(points);
    if (HoldsFloats(points, sizeof(double))) return NativeFloats<double>(points);
    throw pybind11::type_error("points: expected a float32 or float64 array");
}

PointArray PointsOf(const pybind11::array& a) {
    if (a.ndim() != 2 || a.shape(1) != 3) throw pybind11::value_error("points: expected shape (n, 3)");
    return {static_cast<const char*>(a.data()), static_cast<std::size_t>(a.shape(0)), a.strides(0), a.strides(1),
            a.itemsize() == sizeof(float) ? Element::Float32 : Element::Float64};
}

bool ExactFloat(double d, float* f) {
    *f = static_cast<float>(d);
    return std::bit_cast<std::uint64_t>(static_cast<double>(*f)) == std::bit_cast<std::uint64_t>(d);
}

std::size_t TransformPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, viewing::Vector* out,
                                unsigned threads) {
    return OnThreads(points.count, threads, [&](std::size_t, std::size_t begin, std::size_t end) {
        return ByChunks(
            points, begin, end, [&](std::size_t at) { return out + at; },
            [&](std::size_t at, std::size_t n, viewing::Vector*) { viewing::TransformPoints(&matrix, out + at, n); });
    });
}

std::size_t ProjectPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, float fov,
                              std::int32_t width, std::int32_t height, float* sx, float* sy, unsigned threads) {
    if (AreVectors(points)) {
        viewing::ProjectPointsToScreen(&matrix, reinterpret_cast<const viewing::Vector*>(points.data), sx, sy,
                                       points.count, &fov, width, height, threads);
        return kAllExact;
    }
    return ReadAndRun(points, threads, [&](std::size_t at, std::size_t n, const viewing::Vector* read) {
        viewing::ProjectPointsToScreen(&matrix, read, sx + at, sy + at, n, &fov, width, height);
    });
}

std::size_t ClipPointArray(const viewing::Matrix4* view, const viewing::Matrix4& projection, const PointArray& points,
                           viewing::Vector4* out, unsigned threads) {
    if (view != nullptr && AreVectors(points)) {
        viewing::ClipPoints(view, &projection, reinterpret_cast<const viewing::Vector*>(points.data), out, points.count,
                            threads);
        return kAllExact;
    }
    return ReadAndRun(points, threads, [&](std::size_t at, std::size_t n, const viewing::Vector* read) {
        if (view != nullptr) {
            viewing::ClipPoints(view, &projection, read, out + at, n);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) viewing::ClipPoint(&projection, &read[i], &out[at + i]);
    });
}

}  // namespace viewing_python
