#include "viewing/projection.hpp"

#include <cstdint>

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "batch/batch.hpp"
#include "formulas.hpp"
#include "raster.hpp"

namespace viewing {

void TransformPoint(const ViewMatrix* matrix, Vector* p) {
    const ModelFpEnvironment environment;
    *p = formulas::Transformed<Extended>(matrix->m, *p);
}

void ProjectPoint(const ViewMatrix* matrix, Vector* p, float* sx, float* sy, const float* fov, std::int32_t width,
                  std::int32_t height) {
    const ModelFpEnvironment environment;
    *p = formulas::Transformed<Extended>(matrix->m, *p);
    if (!detail::HasQuotient(width, height)) {
        *sx = detail::kNoQuotient;
        *sy = detail::kNoQuotient;
        return;
    }
    const formulas::RasterScales s = detail::ScalesFor(fov, width, height);
    *sx = formulas::ScreenXOf<Extended>(s, *p);
    *sy = formulas::ScreenYOf<Extended>(s, *p);
}

void ProjectionScales(const float* fov, std::int32_t width, std::int32_t height, float* kx, float* ky) {
    const ModelFpEnvironment environment;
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
    batch::TransformPointsWith(batch::FastestPath(), matrix, points, count, nullptr, threads);
}

void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count, const float* fov,
                   std::int32_t width, std::int32_t height, unsigned threads) {
    const ModelFpEnvironment environment;
    batch::ProjectPointsWith(batch::FastestPath(), matrix, points, sx, sy, count, fov, width, height, nullptr, threads);
}

void ProjectPointsToScreen(const ViewMatrix* matrix, const Vector* points, float* sx, float* sy, std::size_t count,
                           const float* fov, std::int32_t width, std::int32_t height, unsigned threads) {
    const ModelFpEnvironment environment;
    batch::ProjectPointsToScreenWith(batch::FastestPath(), matrix, points, sx, sy, count, fov, width, height, nullptr,
                                     threads);
}

void UnprojectPoint(const ViewMatrix* matrix, float sx, float sy, const float* fov, std::int32_t width,
                    std::int32_t height, Vector* direction) {
    const ModelFpEnvironment environment(sx, sy);
    if (!detail::HasQuotient(width, height)) {
        *direction = {detail::kNoQuotient, detail::kNoQuotient, detail::kNoQuotient};
        return;
    }
    *direction = formulas::RayOf<Extended>(matrix->m, detail::ScalesFor(fov, width, height), sx, sy);
}

void UnprojectPoints(const ViewMatrix* matrix, const float* sx, const float* sy, std::size_t count, const float* fov,
                     std::int32_t width, std::int32_t height, Vector* directions) {
    const ModelFpEnvironment environment;
    if (!detail::HasQuotient(width, height)) {
        for (std::size_t i = 0; i < count; ++i)
            directions[i] = {detail::kNoQuotient, detail::kNoQuotient, detail::kNoQuotient};
        return;
    }
    const formulas::RasterScales s = detail::ScalesFor(fov, width, height);
    for (std::size_t i = 0; i < count; ++i) directions[i] = formulas::RayOf<Extended>(matrix->m, s, sx[i], sy[i]);
}

}  // namespace viewing
