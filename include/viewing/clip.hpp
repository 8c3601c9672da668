#pragma once
// The projection stage: from view coordinates through clip space and the
// perspective divide (normalized device coordinates, NDC) to a window pixel
// with its depth; orthographic projection; clipping and the frustum's
// planes. Every number follows the library's arithmetic: each operation in
// extended precision, each stored result rounded once to float, in the
// order given below.
//
// Matrix4 is row-major, m[4 * row + col], and acts on column vectors:
// clip = M (x, y, z, 1). OpenGL and GLM store the transpose (column-major);
// ColumnMajor writes that order.
//
// Conventions name the three choices that part the graphics interfaces:
//   handedness  Left: the camera looks along +z of its view (this library's
//               frame, Direct3D's); Right: along -z (OpenGL's lookAt)
//   depth       the NDC z of the near and far planes: MinusOneToOne -1 and 1
//               (OpenGL), ZeroToOne 0 and 1 (Direct3D, Vulkan, Metal),
//               OneToZero 1 and 0 (reversed depth)
//   y           NdcY::Up, or NdcY::Down (Vulkan's NDC y points down)
// Window coordinates grow down from the top-left corner, as the library's
// raster; window depth is 0 at near and 1 at far (1 and 0 reversed).
//
// Outside the domains stated below no function fails: each result is the
// IEEE value its formula gives, or the named class stated.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "viewing/export.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {

struct Matrix4 {
    float m[16];  // m[4 * row + col]
};
static_assert(sizeof(Matrix4) == 64);
static_assert(std::is_standard_layout_v<Matrix4> && std::is_trivial_v<Matrix4>);

struct Vector4 {
    float x, y, z, w;
};
static_assert(sizeof(Vector4) == 4 * sizeof(float));
static_assert(std::is_standard_layout_v<Vector4> && std::is_trivial_v<Vector4>);

enum class Handedness { Left, Right };
enum class DepthRange { MinusOneToOne, ZeroToOne, OneToZero };
enum class NdcY { Up, Down };

struct Conventions {
    Handedness handedness;
    DepthRange depth;
    NdcY y;
};
inline constexpr Conventions kOpenGL{Handedness::Right, DepthRange::MinusOneToOne, NdcY::Up};
inline constexpr Conventions kDirect3D{Handedness::Left, DepthRange::ZeroToOne, NdcY::Up};
inline constexpr Conventions kVulkan{Handedness::Right, DepthRange::ZeroToOne, NdcY::Down};

// A window rectangle in pixels, y growing down from its top-left corner.
struct Viewport {
    float x, y, width, height;
};

// The view matrix as a Matrix4, exact (copies and negations):
//   Left  rows (U | m9), (V | m10), (N | m11), (0, 0, 0, 1)
//   Right rows (-U | -m9), (V | m10), (-N | -m11), (0, 0, 0, 1)
VIEWING_API void ViewMatrix4(const ViewMatrix* view, Handedness handedness, Matrix4* matrix);

// column_major[4 * col + row] = m[4 * row + col]: the order OpenGL and GLM
// keep a matrix in.
VIEWING_API void ColumnMajor(const Matrix4* matrix, float column_major[16]);

// A perspective matrix and the values it is formed from. s is +1 for Left,
// -1 for Right; t = tan((fov_y / 2) * pi/180), the correctly rounded double
// ProjectPoint forms from a field of view; D = far - near:
//   P00 = 1 / (aspect * t)    P11 = 1 / t (negated for NdcY::Down)    P32 = s
//   MinusOneToOne  P22 = s (far + near) / D   P23 = -((2 far) near) / D
//   ZeroToOne      P22 = s far / D            P23 = -(far near) / D
//   OneToZero      P22 = -s near / D          P23 = (far near) / D
// each entry one rounding to float, every other entry +0. A far of +infinity
// takes the limits: P22 = s, s, +0 and P23 = -2 near, -near, near.
// fov_y is the full vertical opening in degrees, aspect width / height.
// Domain: 0 < near < far, t finite and nonzero, aspect nonzero. Outside it
// the entries are the formulas' IEEE values: near = far divides by zero
// (infinities, or NaN where the dividend is 0), near > far or near <= 0
// give a finite matrix that maps depth the other way or puts the eye inside
// the range, a NaN operand gives NaN in the entries it reaches.
struct PerspectiveSteps {
    double t;            // the half field's tangent
    float reciprocal_t;  // 1 / t, rounded: P11 before any negation
    double depth;        // D = far - near in extended precision, rounded to double
    Matrix4 matrix;
};
VIEWING_API void PerspectiveMatrix(const float* fov_y, const float* aspect, const float* near, const float* far,
                                   const Conventions* conventions, Matrix4* matrix);
VIEWING_API void ComputePerspectiveSteps(const float* fov_y, const float* aspect, const float* near, const float* far,
                                         const Conventions* conventions, PerspectiveSteps* steps);

// An orthographic matrix, with D = far - near:
//   P00 = 2 / (right - left)   P03 = -(right + left) / (right - left)
//   P11 = 2 / (top - bottom)   P13 = -(top + bottom) / (top - bottom)
//   (P11 and P13 negated for NdcY::Down), P33 = 1,
//   MinusOneToOne  P22 = s 2 / D   P23 = -(far + near) / D
//   ZeroToOne      P22 = s / D     P23 = -near / D
//   OneToZero      P22 = -s / D    P23 = far / D
// each one rounding to float, every other entry +0. Domain: left != right,
// bottom != top, near != far, all finite; an equal pair divides by zero.
struct OrthographicSteps {
    double width;   // right - left, rounded to double
    double height;  // top - bottom, rounded to double
    double depth;   // far - near, rounded to double
    Matrix4 matrix;
};
VIEWING_API void OrthographicMatrix(const float* left, const float* right, const float* bottom, const float* top,
                                    const float* near, const float* far, const Conventions* conventions,
                                    Matrix4* matrix);
VIEWING_API void ComputeOrthographicSteps(const float* left, const float* right, const float* bottom, const float* top,
                                          const float* near, const float* far, const Conventions* conventions,
                                          OrthographicSteps* steps);

// The aspect of a raster for a projection matrix: width / height in
// extended precision, rounded once to float (320 x 200 gives 1.6; not the
// integer quotient ProjectPoint scales by). A height of 0 gives the IEEE
// quotient: an infinity of the width's sign, NaN for 0 / 0.
VIEWING_API void RasterAspect(std::int32_t width, std::int32_t height, float* aspect);

// The orthographic box of a height, its width by an aspect:
//   bottom = -(height / 2), top = height / 2,
//   right = (aspect height) / 2, left = -right,
// each rounded once to float, so that the box is symmetric to the bit.
struct OrthographicBox {
    float left, right, bottom, top;
};
VIEWING_API void OrthographicBoxOf(const float* aspect, const float* height, OrthographicBox* box);

// ab = a b: (ab)rc = (((ar0 b0c + ar1 b1c) + ar2 b2c) + ar3 b3c), rounded
// once. ab may be a or b.
VIEWING_API void MultiplyMatrices(const Matrix4* a, const Matrix4* b, Matrix4* ab);

// The clip coordinates of a world point. The view point first,
//   e_r = (((v_r0 x + v_r1 y) + v_r2 z) + v_r3), rounded, r = 0, 1, 2
// (for a Left view from ViewMatrix4 the bits of TransformPoint, for a Right
// one their negations), then clip_r = (((P_r0 e0 + P_r1 e1) + P_r2 e2) +
// P_r3), rounded, r = 0..3. The view's last row is not read.
VIEWING_API void ClipPoint(const Matrix4* view, const Matrix4* projection, const Vector* p, Vector4* clip);
// The same with one premultiplied matrix: clip_r = (((M_r0 x + M_r1 y) +
// M_r2 z) + M_r3), rounded.
VIEWING_API void ClipPoint(const Matrix4* projection_view, const Vector* p, Vector4* clip);

// ndc = (x / w, y / w, z / w), each rounded. A zero w gives infinities of
// the components' signs (NaN for a zero component); a point behind the eye
// (w < 0) lands mirrored, as no clipping is done here.
VIEWING_API void NdcOf(const Vector4* clip, Vector* ndc);

// The window position (x, y) and depth (z) of an NDC point:
//   x = x0 + (ndc.x + 1) (width 0.5)
//   y = y0 + (1 - ndc.y) (height 0.5) for NdcY::Up,
//       y0 + (ndc.y + 1) (height 0.5) for NdcY::Down
//   depth = (ndc.z + 1) 0.5 for MinusOneToOne, ndc.z for the others
// each rounded once: one point lands on one pixel in every convention.
VIEWING_API void WindowOf(const Vector* ndc, const Viewport* viewport, const Conventions* conventions, Vector* window);

// One bit for each plane a clip point is outside of. Near and far by range:
//   MinusOneToOne  near z < -w, far z > w
//   ZeroToOne      near z < 0,  far z > w
//   OneToZero      near z > w,  far z < 0
// A NaN component sets every bit (kClipAll).
inline constexpr unsigned kClipLeft = 1u << 0;    // x < -w
inline constexpr unsigned kClipRight = 1u << 1;   // x > w
inline constexpr unsigned kClipBottom = 1u << 2;  // y < -w
inline constexpr unsigned kClipTop = 1u << 3;     // y > w
inline constexpr unsigned kClipNear = 1u << 4;
inline constexpr unsigned kClipFar = 1u << 5;
inline constexpr unsigned kClipAll = 0x3fu;
VIEWING_API unsigned ClipCode(const Vector4* clip, DepthRange depth);

// The part of the segment a b inside the six planes (homogeneous
// Liang-Barsky). For each plane the boundary values da and db of the ends
// (w + x, w - x, w + y, w - y, and the depth planes' own: w + z, z or w - z
// for near, w - z, w - z or z for far) are formed in extended precision;
// both negative: nothing is visible; one negative: the crossing
// t = da / (da - db), rounded, raises the entry parameter (from 0) or
// lowers the exit one (from 1). An end no plane moves keeps its bits; a
// moved end is a + t (b - a), each component rounded once. Returns whether
// any part is visible (the entry at most the exit). A boundary value or a
// crossing that is NaN (a NaN component, or infinities that cancel) leaves
// nothing visible. Where nothing is visible a_out and b_out are a and b.
// The outputs may be the inputs.
VIEWING_API bool ClipSegment(const Vector4* a, const Vector4* b, DepthRange depth, Vector4* a_out, Vector4* b_out);

// The parameters of ClipSegment's visible part: *entry (from 0) and *exit
// (from 1) as the planes raised and lowered them, whatever is visible; the
// return is ClipSegment's. Its moved ends are SegmentPoint at these.
VIEWING_API bool ClipSegmentRange(const Vector4* a, const Vector4* b, DepthRange depth, float* entry, float* exit);

// a + t (b - a), each component rounded once: a point of a segment by its
// parameter. On world points with w = 1 it gives the world points of
// ClipSegment's ends from ClipSegmentRange's parameters.
VIEWING_API void SegmentPoint(const Vector4* a, const Vector4* b, const float* t, Vector4* point);

// The six planes of the frustum of a projection (times view) matrix, in the
// order left, right, bottom, top, near, far, as (a, b, c, d): a point is on
// the inner side where a x + b y + c z + d >= 0. From its rows:
//   left row3 + row0, right row3 - row0, bottom row3 + row1, top row3 - row1,
//   near row3 + row2, row2, row3 - row2 and far row3 - row2, row3 - row2,
//   row2 for the three ranges;
// each coefficient one sum, rounded; the planes are not normalized.
VIEWING_API void FrustumPlanes(const Matrix4* projection_view, DepthRange depth, Vector4 planes[6]);

enum class Containment { Inside, Intersecting, Outside };

// Sphere and box against the six planes, decided in extended precision
// without rounding. A sphere is outside a plane where
// s = ((a cx + b cy) + c cz) + d lies below -q, with q = radius times the
// extended square root of ((a a + b b) + c c) (rounded to double for the
// root, as VectorLength does); inside it where s >= q. A box is outside a
// plane where its corner farthest along the plane's normal is below 0 and
// inside it where its nearest corner is at least 0 (a negative coefficient
// picks lo for the farthest corner). Outside of any plane: Outside; inside
// of every one: Inside; else Intersecting. A NaN anywhere leaves a plane
// undecided, which counts as Intersecting unless another plane puts the
// shape Outside. A negative radius, or lo above hi, is taken as given.
VIEWING_API Containment ClassifySphere(const Vector4 planes[6], const Vector* centre, const float* radius);
VIEWING_API Containment ClassifyBox(const Vector4 planes[6], const Vector* lo, const Vector* hi);

// Many points per call: for every i < count the bits ClipPoint gives on
// points[i], and the bits of NdcOf then WindowOf on clips[i]. The outputs
// must not overlap the inputs or the matrices.
VIEWING_API void ClipPoints(const Matrix4* view, const Matrix4* projection, const Vector* points, Vector4* clips,
                            std::size_t count);
VIEWING_API void WindowPoints(const Vector4* clips, std::size_t count, const Viewport* viewport,
                              const Conventions* conventions, Vector* windows);
// The same on threads, as TransformPoints with threads (projection.hpp):
// the same bits whatever their number.
VIEWING_API void ClipPoints(const Matrix4* view, const Matrix4* projection, const Vector* points, Vector4* clips,
                            std::size_t count, unsigned threads);
VIEWING_API void WindowPoints(const Vector4* clips, std::size_t count, const Viewport* viewport,
                              const Conventions* conventions, Vector* windows, unsigned threads);

}  // namespace viewing
