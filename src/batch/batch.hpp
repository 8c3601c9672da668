#pragma once
// The paths of the batch functions, for tests and benchmarks (internal).
//
// TransformPoints, ProjectPoints and ProjectPointsToScreen take the fastest
// path this processor has; every path gives the same bits. The vector paths
// evaluate in double with a bound on their distance from the model and
// recompute in the model's arithmetic the points that the bound leaves
// undecided (the fallbacks).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::batch {

enum class BatchPath {
    Scalar,    // the model's arithmetic, point by point
    Double,    // the bounded double evaluation, one point at a time
    Sse2,      // two points at a time
    Avx2,      // four, with AVX2 and FMA
    Avx512,    // eight, with AVX-512 F, VL and DQ
    Neon,      // two, on aarch64
    WasmSimd,  // four, in WebAssembly SIMD (where the build has it)
};

const char* PathName(BatchPath path);

// The paths this build and this processor can run, Scalar first.
std::vector<BatchPath> AvailablePaths();
bool IsAvailable(BatchPath path);

// The path the public batch functions take.
BatchPath FastestPath();

// Points that a vector path recomputed in the model's arithmetic: in the
// transform (any of the three view coordinates) and on the screen (sx or sy).
struct BatchStats {
    std::size_t view_fallbacks = 0;
    std::size_t screen_fallbacks = 0;
};

// TransformPoints, ProjectPoints and ProjectPointsToScreen on the given
// path, which must be available, on threads as the public functions take
// them (threads.hpp); stats, where not null, is added to.
void TransformPointsWith(BatchPath path, const ViewMatrix* matrix, Vector* points, std::size_t count, BatchStats* stats,
                         unsigned threads = 1);
void ProjectPointsWith(BatchPath path, const ViewMatrix* matrix, Vector* points, float* sx, float* sy,
                       std::size_t count, const float* fov, std::int32_t width, std::int32_t height, BatchStats* stats,
                       unsigned threads = 1);
void ProjectPointsToScreenWith(BatchPath path, const ViewMatrix* matrix, const Vector* points, float* sx, float* sy,
                               std::size_t count, const float* fov, std::int32_t width, std::int32_t height,
                               BatchStats* stats, unsigned threads = 1);

}  // namespace viewing::batch
