/*
 * Takes points through the view matrix to view coordinates and on to raster positions, and turns
 * raster positions back into ray directions. Single points are computed here under a
 * ModelFpEnvironment guard, while arrays are handed to the batch functions under the same kind of
 * guard. Where width and height have no integer quotient, the single-point and unprojection
 * functions give NaN instead of dividing.
 */
#include "viewing/projection.hpp"

#include <cstdint>

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "batch/batch.hpp"
#include "formulas.hpp"
#include "raster.hpp"

namespace viewing {
namespace {

// One point's projection from its view coordinates (steps->view) on, step by
// step: with the transform, the one computation behind ProjectPoint and
// ComputeProjectionSteps, inside the caller's guard. Inline, so that
// ProjectPoint keeps no more of it than its results.
inline void ScreenStepsOf(const float* fov, std::int32_t width, std::int32_t height, ProjectionSteps* steps) {
    // The halves need no quotient, so they are set even for a raster that gets NaN below.
    steps->hw = formulas::Half(width);
    steps->hh = formulas::Half(height);
    // With height 0, for example, view, hw and hh hold usable values and every later step is NaN;
    // fov is not read.
    if (!detail::HasQuotient(width, height)) {
        steps->aspect = steps->kx = steps->ky = steps->sx = steps->sy = detail::kNoQuotient;
        steps->t = steps->quotient_x = steps->quotient_y = detail::kNoQuotient;
        return;
    }
    steps->aspect = formulas::AspectOf<Extended>(width, height);
    steps->t = detail::HalfFovTangent(fov);
    // Built from the aspect and tangent just recorded, so the steps show the very values that went
    // into kx and ky.
    const formulas::RasterScales scales = formulas::ScalesFrom<Extended>(steps->hw, steps->hh, steps->aspect, steps->t);
    steps->kx = scales.kx;
    steps->ky = scales.ky;
    // Reads steps->view, which the caller must have filled in. The quotients are narrowed to
    // double only for the record; sx and sy come straight from the screen result.
    const formulas::ScreenPoint<Extended> screen = formulas::ScreenOf<Extended>(scales, steps->view);
    steps->quotient_x = ToDouble(screen.qx);
    steps->quotient_y = ToDouble(screen.qy);
    steps->sx = screen.sx;
    steps->sy = screen.sy;
}

}  // namespace

void TransformPoint(const ViewMatrix* matrix, Vector* p) {
    const ModelFpEnvironment environment;
    *p = formulas::Transformed<Extended>(matrix->m, *p);
}

void ProjectPoint(const ViewMatrix* matrix, Vector* p, float* sx, float* sy, const float* fov, std::int32_t width,
                  std::int32_t height) {
    const ModelFpEnvironment environment;
    ProjectionSteps steps;
    // The whole transform is finished in the local steps before *p is overwritten, so no
    // coordinate is computed from an already replaced one.
    steps.view = formulas::Transformed<Extended>(matrix->m, *p);
    *p = steps.view;  // stored before fov is read, which may lie in *p
    ScreenStepsOf(fov, width, height, &steps);
    *sx = steps.sx;
    *sy = steps.sy;
}

void ComputeProjectionSteps(const ViewMatrix* matrix, const Vector* point, const float* fov, std::int32_t width,
                            std::int32_t height, ProjectionSteps* steps) {
    const ModelFpEnvironment environment;
    // Must come before ScreenStepsOf, which projects steps->view. Unlike ProjectPoint, this leaves
    // the result in steps and does not write it back to the point.
    steps->view = formulas::Transformed<Extended>(matrix->m, *point);
    ScreenStepsOf(fov, width, height, steps);
}

void ProjectionScales(const float* fov, std::int32_t width, std::int32_t height, float* kx, float* ky) {
    const ModelFpEnvironment environment;
    // Both outputs are written on this path too, so the caller can tell an unusable raster by NaN
    // scales.
    if (!detail::HasQuotient(width, height)) {
        *kx = detail::kNoQuotient;
        *ky = detail::kNoQuotient;
        return;
    }
    const formulas::RasterScales s = detail::ScalesFor(fov, width, height);
    *kx = s.kx;
    *ky = s.ky;
}

void TransformPoints(const ViewMatrix* matrix, Vector* points, std::size_t count) {
    // No guard is needed here, since the overload with a thread count sets one up itself.
    TransformPoints(matrix, points, count, 1);
}

void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count, const float* fov,
                   std::int32_t width, std::int32_t height) {
    ProjectPoints(matrix, points, sx, sy, count, fov, width, height, 1);
}

void ProjectPointsToScreen(const ViewMatrix* matrix, const Vector* points, float* sx, float* sy, std::size_t count,
                           const float* fov, std::int32_t width, std::int32_t height) {
    ProjectPointsToScreen(matrix, points, sx, sy, count, fov, width, height, 1);
}

void TransformPoints(const ViewMatrix* matrix, Vector* points, std::size_t count, unsigned threads) {
    const ModelFpEnvironment environment;
    // The path is chosen anew on each call, after the guard is in place.
    batch::TransformPointsWith(batch::FastestPath(), matrix, points, count, nullptr, threads);
}

void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count, const float* fov,
                   std::int32_t width, std::int32_t height, unsigned threads) {
    const ModelFpEnvironment environment;
    batch::ProjectPointsWith(batch::FastestPath(), matrix, points, sx, sy, count, fov, width, height, nullptr, threads);
}

void ProjectPointsToScreen(const ViewMatrix* matrix, const Vector* points, float* sx, float* sy, std::size_t count,
                           const float* fov, std::int32_t width, std::int32_t height, unsigned threads) {
    // The points are const here, so sx and sy are the only caller arrays passed on as writable;
    // ProjectPoints passes its points as writable too.
    const ModelFpEnvironment environment;
    batch::ProjectPointsToScreenWith(batch::FastestPath(), matrix, points, sx, sy, count, fov, width, height, nullptr,
                                     threads);
}

void UnprojectPoint(const ViewMatrix* matrix, float sx, float sy, const float* fov, std::int32_t width,
                    std::int32_t height, Vector* direction) {
    const ModelFpEnvironment environment(sx, sy);
    // All three components become NaN, so a direction from such a raster cannot pass for a real
    // one.
    if (!detail::HasQuotient(width, height)) {
        *direction = {detail::kNoQuotient, detail::kNoQuotient, detail::kNoQuotient};
        return;
    }
    *direction = formulas::RayOf<Extended>(matrix->m, detail::ScalesFor(fov, width, height), sx, sy);
}

void UnprojectPoints(const ViewMatrix* matrix, const float* sx, const float* sy, std::size_t count, const float* fov,
                     std::int32_t width, std::int32_t height, Vector* directions) {
    const ModelFpEnvironment environment;
    // Width and height are shared by the whole array, so one test settles it for every element; a
    // count of 0 writes nothing.
    if (!detail::HasQuotient(width, height)) {
        for (std::size_t i = 0; i < count; ++i)
            directions[i] = {detail::kNoQuotient, detail::kNoQuotient, detail::kNoQuotient};
        return;
    }
    // The scales depend only on fov, width and height, so the tangent is formed once for the array
    // rather than once per ray.
    const formulas::RasterScales s = detail::ScalesFor(fov, width, height);
    // Each direction is stored before the next sx and sy are read, so directions must not overlap
    // input elements still to come.
    for (std::size_t i = 0; i < count; ++i) directions[i] = formulas::RayOf<Extended>(matrix->m, s, sx[i], sy[i]);
}

}  // namespace viewing
