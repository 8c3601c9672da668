#include "batch/batch.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "arithmetic/extended.hpp"
#include "batch/block.hpp"
#include "batch/bound.hpp"
#include "batch/exact.hpp"
#include "batch/threads.hpp"
#include "formulas.hpp"
#include "raster.hpp"

namespace viewing::batch {
namespace {

const Kernel* KernelOf(BatchPath path) {
    switch (path) {
    case BatchPath::Scalar:
        return nullptr;
    case BatchPath::Double:
        return &kDoubleKernel;
#if defined(__x86_64__) || defined(__i386__)
    case BatchPath::Sse2:
        return &kSse2Kernel;
    case BatchPath::Avx2:
        return &kAvx2Kernel;
    case BatchPath::Avx512:
        return &kAvx512Kernel;
#endif
#if defined(__aarch64__)
    case BatchPath::Neon:
        return &kNeonKernel;
#endif
#if defined(__wasm__)
    case BatchPath::WasmSimd:
        return &kWasmSimdKernel;
#endif
    default:
        return nullptr;
    }
}

bool ProcessorHas(BatchPath path) {
#if defined(__x86_64__) || defined(__i386__)
    switch (path) {
    case BatchPath::Double:
    case BatchPath::Sse2:
        return __builtin_cpu_supports("sse2");
    case BatchPath::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case BatchPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("avx512dq");
    default:
        return true;
    }
#else
    (void)path;
    return true;
#endif
}

const BatchPath kAllPaths[] = {BatchPath::Scalar, BatchPath::Double, BatchPath::Sse2,    BatchPath::Avx2,
                               BatchPath::Avx512, BatchPath::Neon,   BatchPath::WasmSimd};

// The constants of one call; the bounds are those proved in bound.hpp.
Setup MakeSetup(const ViewMatrix* matrix, const formulas::RasterScales* scales) {
    Setup s{};
    for (int i = 0; i < 12; ++i) s.m[i] = matrix->m[i];
    const double c2 = 2 * kBoundPerSize;
    // Each row's bound from its largest element and its shift, and the
    // sizes S below the limit keep S G + M <= 2^126 in every row (the factor
    // makes up for the quotients' and the size's roundings; step 8a).
    double limit = std::numeric_limits<double>::infinity();
    for (int r = 0; r < 3; ++r) {
        const double largest = std::fmax(std::fmax(std::fabs(double(s.m[3 * r])), std::fabs(double(s.m[3 * r + 1]))),
                                         std::fabs(double(s.m[3 * r + 2])));
        const double shift = std::fabs(double(s.m[9 + r]));
        s.row_bound[r] = c2 * largest;
        s.shift_bound[r] = std::fmax(c2 * shift, kLeastBound);
        s.refined_row_bound[r] = 2 * kRefinedBoundPerSize * largest;
        s.refined_shift_bound[r] = std::fmax(2 * kRefinedBoundPerSize * shift, kLeastBound);
        if (shift > 0x1p126) {
            limit = 0;
        } else if (largest > 0) {
            limit = std::fmin(limit, (0x1p126 - shift) / largest);
        }
    }
    s.largest_size = limit * (1 - 0x1p-40);
    // One bound for the three rows where it costs no decisions (the camera
    // near the origin): the rows' largest elements and shifts, each at least
    // the row's own.
    double largest_shift = 0;
    for (int r = 0; r < 3; ++r) largest_shift = std::fmax(largest_shift, s.shift_bound[r]);
    s.shared_bound = true;
    for (int r = 0; r < 3; ++r) {
        if (!(largest_shift <= kSharedBoundSpread * s.row_bound[r])) s.shared_bound = false;
    }
    if (s.shared_bound) {
        const double row = std::fmax(std::fmax(s.row_bound[0], s.row_bound[1]), s.row_bound[2]);
        for (int r = 0; r < 3; ++r) {
            s.row_bound[r] = row;
            s.shift_bound[r] = largest_shift;
        }
    }
    if (scales != nullptr) {
        s.kx = scales->kx;
        s.ky = scales->ky;
        s.hw = scales->hw;
        s.hh = scales->hh;
        s.screen_bound = c2;
        s.hw_bound = c2 * (2 * std::fabs(double(s.hw)));
        s.hh_bound = c2 * (2 * std::fabs(double(s.hh)));
    }
    return s;
}

bool FiniteMatrix(const ViewMatrix* matrix) {
    for (float e : matrix->m) {
        if (!std::isfinite(e)) return false;
    }
    return true;
}

// run(begin, end, stats) over the slices of threads.hpp; each worker counts
// its fallbacks apart, and they are added to stats once all have ended.
template <typename Run>
void Sliced(std::size_t count, unsigned threads, BatchStats* stats, const Run& run) {
    if (stats == nullptr) {
        ForSlices(count, threads, [&](std::size_t, std::size_t begin, std::size_t end) { run(begin, end, nullptr); });
        return;
    }
    std::vector<BatchStats> each(WorkerCount(count, threads));
    ForSlices(count, threads,
              [&](std::size_t worker, std::size_t begin, std::size_t end) { run(begin, end, &each[worker]); });
    for (const BatchStats& e : each) {
        stats->view_fallbacks += e.view_fallbacks;
        stats->screen_fallbacks += e.screen_fallbacks;
    }
}

}  // namespace

const char* PathName(BatchPath path) {
    switch (path) {
    case BatchPath::Scalar:
        return "Scalar";
    case BatchPath::Double:
        return "Double";
    case BatchPath::Sse2:
        return "Sse2";
    case BatchPath::Avx2:
        return "Avx2";
    case BatchPath::Avx512:
        return "Avx512";
    case BatchPath::Neon:
        return "Neon";
    case BatchPath::WasmSimd:
        return "WasmSimd";
    }
    return "?";
}

bool IsAvailable(BatchPath path) {
    if (path == BatchPath::Scalar) return true;
    const Kernel* k = KernelOf(path);
    return k != nullptr && k->transform != nullptr && ProcessorHas(path);
}

std::vector<BatchPath> AvailablePaths() {
    std::vector<BatchPath> paths;
    for (BatchPath p : kAllPaths) {
        if (IsAvailable(p)) paths.push_back(p);
    }
    return paths;
}

BatchPath FastestPath() {
    for (BatchPath p : {BatchPath::Avx512, BatchPath::Avx2, BatchPath::Sse2, BatchPath::Neon, BatchPath::WasmSimd}) {
        if (IsAvailable(p)) return p;
    }
    // One double at a time beats the software extended type, not the x87.
    if (std::is_same_v<Extended, SoftExtended> && IsAvailable(BatchPath::Double)) return BatchPath::Double;
    return BatchPath::Scalar;
}

void TransformPointsWith(BatchPath path, const ViewMatrix* matrix, Vector* points, std::size_t count, BatchStats* stats,
                         unsigned threads) {
    const Kernel* kernel = KernelOf(path);
    // The vector paths' bound holds for a finite matrix only (a NaN element
    // could give lo and hi the same NaN): the scalar path takes any other.
    if (kernel == nullptr || !FiniteMatrix(matrix)) {
        Sliced(count, threads, nullptr, [&](std::size_t begin, std::size_t end, BatchStats*) {
            TransformExactly(matrix, points + begin, end - begin);
        });
        return;
    }
    const Setup setup = MakeSetup(matrix, nullptr);
    Sliced(count, threads, stats, [&](std::size_t begin, std::size_t end, BatchStats* slice_stats) {
        kernel->transform(setup, points + begin, end - begin, slice_stats);
    });
}

namespace {

// ProjectPoints and ProjectPointsToScreen, which differ in whether the
// views go back into the points (Point is Vector) or not (const Vector).
template <typename Point>
void ProjectWith(BatchPath path, const ViewMatrix* matrix, Point* points, float* sx, float* sy, std::size_t count,
                 const float* fov, std::int32_t width, std::int32_t height, BatchStats* stats, unsigned threads) {
    constexpr bool kWritesViews = !std::is_const_v<Point>;
    if (!detail::HasQuotient(width, height)) {
        if constexpr (kWritesViews) TransformPointsWith(path, matrix, points, count, stats, threads);
        for (std::size_t i = 0; i < count; ++i) sx[i] = sy[i] = detail::kNoQuotient;
        return;
    }
    const formulas::RasterScales s = detail::ScalesFor(fov, width, height);
    const Kernel* kernel = KernelOf(path);
    // Likewise for the scales; a half of 0 is left to the scalar path too.
    if (kernel == nullptr || !FiniteMatrix(matrix) || !std::isfinite(s.kx) || !std::isfinite(s.ky) || s.hw == 0 ||
        s.hh == 0) {
        Sliced(count, threads, nullptr, [&](std::size_t begin, std::size_t end, BatchStats*) {
            ProjectExactly(matrix, s, points + begin, sx + begin, sy + begin, end - begin);
        });
        return;
    }
    const Setup setup = MakeSetup(matrix, &s);
    Sliced(count, threads, stats, [&](std::size_t begin, std::size_t end, BatchStats* slice_stats) {
        if constexpr (kWritesViews) {
            kernel->project(setup, points + begin, sx + begin, sy + begin, end - begin, slice_stats);
        } else {
            kernel->screen(setup, points + begin, sx + begin, sy + begin, end - begin, slice_stats);
        }
    });
}

}  // namespace

void ProjectPointsWith(BatchPath path, const ViewMatrix* matrix, Vector* points, float* sx, float* sy,
                       std::size_t count, const float* fov, std::int32_t width, std::int32_t height, BatchStats* stats,
                       unsigned threads) {
    ProjectWith(path, matrix, points, sx, sy, count, fov, width, height, stats, threads);
}

void ProjectPointsToScreenWith(BatchPath path, const ViewMatrix* matrix, const Vector* points, float* sx, float* sy,
                               std::size_t count, const float* fov, std::int32_t width, std::int32_t height,
                               BatchStats* stats, unsigned threads) {
    ProjectWith(path, matrix, points, sx, sy, count, fov, width, height, stats, threads);
}

}  // namespace viewing::batch
