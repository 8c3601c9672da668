#pragma once
// The batch in the model's arithmetic (internal): the points a vector
// kernel's bound leaves undecided, and whole batches where no kernel runs
// (the scalar path, or a matrix or scales the bound does not hold for). The
// kernels include this, so, like block.hpp, it declares only functions
// defined elsewhere (exact.cpp, built with the library's own flags).

#include <cstddef>

#include "batch/block.hpp"
#include "batch/bound.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::formulas {
struct RasterScales;
}  // namespace viewing::formulas

namespace viewing::batch {

// The points block->lanes[0, count): the view coordinates of points[lane]
// into vx, vy, vz; the screen of vx, vy, vz into sx[lane], sy[lane].
void RecomputeViews(const Setup& setup, const Vector* points, Block* block, std::size_t count);
void RecomputeScreens(const Setup& setup, Block* block, std::size_t count, float* sx, float* sy);

// Every point: its view in place; its screen into sx, sy, with the view in
// place too where the points are not const.
void TransformExactly(const ViewMatrix* matrix, Vector* points, std::size_t count);
void ProjectExactly(const ViewMatrix* matrix, const formulas::RasterScales& scales, Vector* points, float* sx,
                    float* sy, std::size_t count);
void ProjectExactly(const ViewMatrix* matrix, const formulas::RasterScales& scales, const Vector* points, float* sx,
                    float* sy, std::size_t count);

}  // namespace viewing::batch
