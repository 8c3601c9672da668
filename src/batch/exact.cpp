#include "batch/exact.hpp"

#include <cstdint>
#include <type_traits>

#include "arithmetic/extended.hpp"
#include "formulas.hpp"

namespace viewing::batch {
namespace {

formulas::RasterScales ScalesOfSetup(const Setup& s) { return {s.hw, s.hh, s.kx, s.ky}; }

// One point's view, out of line: inlined into a loop, the matrix would be
// held as extended values on the stack, whose stores and loads cost a block
// with one undecided point more than the point itself.
[[gnu::noinline]] Vector ModelView(const float* m, Vector p) { return formulas::Transformed<Extended>(m, p); }

// The views go back into the points where Point is Vector, not where it is
// const Vector.
template <typename Point>
void ProjectEach(const ViewMatrix* matrix, const formulas::RasterScales& s, Point* points, float* sx, float* sy,
                 std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Vector view = formulas::Transformed<Extended>(matrix->m, points[i]);
        if constexpr (!std::is_const_v<Point>) points[i] = view;
        const formulas::ScreenPoint<Extended> screen = formulas::ScreenOf<Extended>(s, view);
        sx[i] = screen.sx;
        sy[i] = screen.sy;
    }
}

}  // namespace

void RecomputeViews(const Setup& setup, const Vector* points, Block* b, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = b->lanes[k];
        const Vector v = ModelView(setup.m, points[i]);
        b->vx[i] = v.x;
        b->vy[i] = v.y;
        b->vz[i] = v.z;
    }
}

void RecomputeScreens(const Setup& setup, Block* b, std::size_t count, float* sx, float* sy) {
    const formulas::RasterScales s = ScalesOfSetup(setup);
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = b->lanes[k];
        const Vector view{b->vx[i], b->vy[i], b->vz[i]};
        const formulas::ScreenPoint<Extended> screen = formulas::ScreenOf<Extended>(s, view);
        sx[i] = screen.sx;
        sy[i] = screen.sy;
    }
}

void TransformExactly(const ViewMatrix* matrix, Vector* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) points[i] = formulas::Transformed<Extended>(matrix->m, points[i]);
}

void ProjectExactly(const ViewMatrix* matrix, const formulas::RasterScales& scales, Vector* points, float* sx,
                    float* sy, std::size_t count) {
    ProjectEach(matrix, scales, points, sx, sy, count);
}

void ProjectExactly(const ViewMatrix* matrix, const formulas::RasterScales& scales, const Vector* points, float* sx,
                    float* sy, std::size_t count) {
    ProjectEach(matrix, scales, points, sx, sy, count);
}

}  // namespace viewing::batch
