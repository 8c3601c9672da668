#pragma once
// World points into view coordinates, and perspective onto a screen raster.
//
// View coordinates: x along U (right), y along V (up), z along N (depth,
// positive in front of the camera), LookFrom at the origin.
// Screen coordinates: float pixels, origin at the raster's top-left corner,
// x growing right, y growing down; the view axis lands on (width / 2,
// height / 2) in integer halves.
// The field of view is the full horizontal opening in degrees: a point with
// x / z = tan(fov / 2) lands on the right edge. The vertical scale uses the
// integer quotient width / height (320 x 200 gives 1, a raster taller than
// wide gives 0), so the vertical opening equals the horizontal one whenever
// that quotient is 1.
//
// Outside the domain the results are IEEE values, not errors, and nothing
// is clipped: a point in the eye's plane (z = 0) gives infinities or NaN, a
// point behind the camera (z < 0) lands mirrored through the centre, a scale
// that is infinite or NaN (fov 0, or a raster 1 wide, 1 high or taller than
// wide at fov 0) carries into every point, and a raster without an integer
// quotient (height 0, or width INT32_MIN with height -1) leaves the point
// transformed and sx and sy NaN.
//
// A ray goes the other way: the world direction from LookFrom through a
// raster position, the view direction (dx, dy, 1) taken back through the
// frame (whose transpose is its inverse), not normalized: a point
// LookFrom + t * direction has view depth t, near enough. Such a point, at
// a pixel's centre and a depth from 0.5 to 1000, stored as floats, projects
// back into that pixel for cameras within +-100 and fields of 10 to 120
// degrees; a pixel narrower than the point's float steps (a field well
// below 10 degrees, coordinates beyond about 1e3) need not
// (bench/README.md). Outside the domain the components are IEEE values in
// the same way: a position that is not finite, or a scale of 0 (a raster 1
// wide, or taller than wide), gives infinities or NaN; an infinite scale
// (fov 0) gives N, but for the signs of zeros; no integer quotient gives
// NaN.

#include <cstddef>
#include <cstdint>

#include "viewing/export.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {

// p = (((x*m0 + y*m1) + z*m2) + m9, the same with m3..m5 + m10, and with
// m6..m8 + m11), all three from the entry values of p.
VIEWING_API void TransformPoint(const ViewMatrix* matrix, Vector* p);

// Transforms p as TransformPoint does, then writes
//   sx = (kx * p.x) / p.z + width / 2,  sy = height / 2 - (ky * p.y) / p.z
// with kx = (width / 2) / t, ky = ((height / 2) * (width / height)) / t and
// t = tan((fov / 2) * pi/180), the halves and the quotient in integers.
VIEWING_API void ProjectPoint(const ViewMatrix* matrix, Vector* p, float* sx, float* sy, const float* fov,
                              std::int32_t width, std::int32_t height);

// The raster scales kx and ky of ProjectPoint (NaN where the raster has no
// integer quotient).
VIEWING_API void ProjectionScales(const float* fov, std::int32_t width, std::int32_t height, float* kx, float* ky);

// The values of one point's projection, in the order ProjectPoint forms
// them. view, sx and sy are the bits TransformPoint and ProjectPoint give,
// kx and ky those of ProjectionScales. The two quotients are extended
// values that the projection keeps unrounded for the sum that follows; they
// are given rounded to double, whose range always holds them. Where the
// raster has no integer quotient only hw, hh and view are formed; the rest
// is NaN.
struct ProjectionSteps {
    std::int32_t hw;    // width / 2, truncating
    std::int32_t hh;    // height / 2, truncating
    float aspect;       // width / height, truncating, as a float
    double t;           // tan((fov / 2) * pi/180), the double both scales divide by
    float kx;           // hw / t
    float ky;           // (hh * aspect) / t
    Vector view;        // x', y', z': the three rows of the transform
    double quotient_x;  // (kx * x') / z', rounded to double
    double quotient_y;  // (ky * y') / z', rounded to double
    float sx;           // the extended quotient_x + hw, rounded once to float
    float sy;           // hh - the extended quotient_y, rounded once to float
};

// Fills steps for point (read only) as ProjectPoint projects it: one
// computation behind both. Checks nothing, as ProjectPoint. steps must not
// overlap the matrix, the point or fov.
VIEWING_API void ComputeProjectionSteps(const ViewMatrix* matrix, const Vector* point, const float* fov,
                                        std::int32_t width, std::int32_t height, ProjectionSteps* steps);

// Many points per call, for renderers. For every i < count these give exactly
// the bits that TransformPoint and ProjectPoint give on points[i]; the batch
// only forms the raster scales (and their tangent) once per call instead of
// once per point. ProjectPointsToScreen gives the sx and sy of ProjectPoints
// and leaves the points as they are.
// points, sx and sy must not overlap one another, nor the matrix or fov.
VIEWING_API void TransformPoints(const ViewMatrix* matrix, Vector* points, std::size_t count);
VIEWING_API void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count,
                               const float* fov, std::int32_t width, std::int32_t height);
VIEWING_API void ProjectPointsToScreen(const ViewMatrix* matrix, const Vector* points, float* sx, float* sy,
                                       std::size_t count, const float* fov, std::int32_t width, std::int32_t height);

// The same on several threads, with the same bits whatever their number.
// threads: 1 the calling thread alone, 0 one thread per core this process
// may run on (its affinity mask where the platform has one), n at most n
// threads, never more than there are blocks of 64 points. The points are
// split into contiguous slices of whole blocks, which the threads, the
// calling one among them, take in order as each comes free; every thread is
// started for the call and has ended when it returns. A thread that cannot
// be started is no error: the others take its slices, and where the
// platform has no threads the calling thread takes them all. The caller's
// floating-point environment is handed back as the other functions hand it
// back; exception flags raised on the other threads stay there.
VIEWING_API void TransformPoints(const ViewMatrix* matrix, Vector* points, std::size_t count, unsigned threads);
VIEWING_API void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count,
                               const float* fov, std::int32_t width, std::int32_t height, unsigned threads);
VIEWING_API void ProjectPointsToScreen(const ViewMatrix* matrix, const Vector* points, float* sx, float* sy,
                                       std::size_t count, const float* fov, std::int32_t width, std::int32_t height,
                                       unsigned threads);

// The ray through the raster position (sx, sy), with hw, hh, kx and ky as
// ProjectPoint forms them:
//   dx = (sx - hw) / kx,  dy = (hh - sy) / ky          each rounded to float
//   direction = (dx*m0 + dy*m3) + m6, (dx*m1 + dy*m4) + m7, (dx*m2 + dy*m5) + m8
VIEWING_API void UnprojectPoint(const ViewMatrix* matrix, float sx, float sy, const float* fov, std::int32_t width,
                                std::int32_t height, Vector* direction);

// The rays of count positions (sx[i], sy[i]): exactly the bits UnprojectPoint
// gives on each, the raster scales formed once per call. directions must not
// overlap sx, sy, the matrix or fov.
VIEWING_API void UnprojectPoints(const ViewMatrix* matrix, const float* sx, const float* sy, std::size_t count,
                                 const float* fov, std::int32_t width, std::int32_t height, Vector* directions);

}  // namespace viewing
