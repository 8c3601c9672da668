/*
 * Evaluates the projection stage in extended arithmetic: matrices, clip points, NDC, window
 * positions, clipping and frustum tests. The formulas are templates in formulas.hpp; the functions
 * here open a ModelFpEnvironment, instantiate a template with Extended and store floats. A point
 * passes through ClipPoint, NdcOf and WindowOf in that order, and ClipPoints and WindowPoints
 * apply the same formulas to slices of arrays. No state is kept between calls.
 */
#include "viewing/clip.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "batch/threads.hpp"
#include "formulas.hpp"
#include "raster.hpp"

namespace viewing {

// Spreads the twelve view floats, rows in v[0..8] and translation in v[9..11], into a row-major
// 4x4 matrix. For r = 1 the translation moves from v[10] to m[7].
void ViewMatrix4(const ViewMatrix* view, Handedness handedness, Matrix4* matrix) {
    const ModelFpEnvironment environment;
    const float* const v = view->m;
    Matrix4 out{};
    for (int r = 0; r < 3; ++r) {
        // Right flips x and z: the camera then looks along -z.
        const bool flip = handedness == Handedness::Right && r != 1;
        for (int c = 0; c < 3; ++c) out.m[4 * r + c] = flip ? -v[3 * r + c] : v[3 * r + c];
        out.m[4 * r + 3] = flip ? -v[9 + r] : v[9 + r];
    }
    // The other elements of this row stay 0 from the initialization, so the row is (0, 0, 0, 1)
    // and a point keeps w = 1.
    out.m[15] = 1.0f;
    *matrix = out;
}

void ColumnMajor(const Matrix4* matrix, float column_major[16]) {
    // The copy lets column_major overlap the matrix's own floats; transposing in place would read
    // elements already overwritten.
    const Matrix4 m = *matrix;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) column_major[4 * c + r] = m.m[4 * r + c];
    }
}

// One tangent t serves both scales, 1 / (aspect t) and 1 / t. For Left and ZeroToOne with near 1
// and far 3, the depth row is 1.5 z - 1.5: z = 1 gives 0, and z = 3 gives 3, which is w. An
// infinite far takes the limit formulas instead.
void ComputePerspectiveSteps(const float* fov_y, const float* aspect, const float* near, const float* far,
                             const Conventions* conventions, PerspectiveSteps* steps) {
    const ModelFpEnvironment environment;
    const double t = detail::HalfFovTangent(fov_y);
    *steps = formulas::PerspectiveOf<Extended>(*aspect, *near, *far, *conventions, t);
}

void PerspectiveMatrix(const float* fov_y, const float* aspect, const float* near, const float* far,
                       const Conventions* conventions, Matrix4* matrix) {
    PerspectiveSteps steps;
    ComputePerspectiveSteps(fov_y, aspect, near, far, conventions, &steps);
    *matrix = steps.matrix;
}

void ComputeOrthographicSteps(const float* left, const float* right, const float* bottom, const float* top,
                              const float* near, const float* far, const Conventions* conventions,
                              OrthographicSteps* steps) {
    const ModelFpEnvironment environment;
    *steps = formulas::OrthographicOf<Extended>(*left, *right, *bottom, *top, *near, *far, *conventions);
}

void OrthographicMatrix(const float* left, const float* right, const float* bottom, const float* top, const float* near,
                        const float* far, const Conventions* conventions, Matrix4* matrix) {
    OrthographicSteps steps;
    ComputeOrthographicSteps(left, right, bottom, top, near, far, conventions, &steps);
    *matrix = steps.matrix;
}

// A true quotient, unlike the integer one in formulas::AspectOf: 320 x 200 gives 1.6 here and 1
// there.
void RasterAspect(std::int32_t width, std::int32_t height, float* aspect) {
    const ModelFpEnvironment environment;
    *aspect = formulas::RasterAspectOf<Extended>(width, height);
}

void OrthographicBoxOf(const float* aspect, const float* height, OrthographicBox* box) {
    const ModelFpEnvironment environment;
    *box = formulas::OrthographicBoxFrom<Extended>(*aspect, *height);
}

// The product is complete before it is assigned, so ab may be a or b. The right factor acts first:
// pass the projection as a and the view as b to get a projection_view.
void MultiplyMatrices(const Matrix4* a, const Matrix4* b, Matrix4* ab) {
    const ModelFpEnvironment environment;
    *ab = formulas::Product<Extended>(*a, *b);
}

void ClipPoint(const Matrix4* view, const Matrix4* projection, const Vector* p, Vector4* clip) {
    const ModelFpEnvironment environment;
    *clip = formulas::ClipOf<Extended>(*view, *projection, *p);
}

// This overload rounds each component once, while the one taking two matrices also rounds the view
// point to float in between. The two can therefore differ in their last bits.
void ClipPoint(const Matrix4* projection_view, const Vector* p, Vector4* clip) {
    const ModelFpEnvironment environment;
    *clip = formulas::Homogeneous<Extended>(projection_view->m, *p);
}

// Dividing by w loses its sign, so decisions about visibility have to be made on the clip
// coordinates before this step.
void NdcOf(const Vector4* clip, Vector* ndc) {
    const ModelFpEnvironment environment;
    *ndc = formulas::NdcFrom<Extended>(*clip);
}

void WindowOf(const Vector* ndc, const Viewport* viewport, const Conventions* conventions, Vector* window) {
    const ModelFpEnvironment environment;
    *window = formulas::WindowFrom<Extended>(*ndc, *viewport, *conventions);
}

unsigned ClipCode(const Vector4* clip, DepthRange depth) {
    const ModelFpEnvironment environment;  // no denormals-are-zero in the comparisons
    const Vector4 q = *clip;
    // Comparisons with NaN are false, so without this test a NaN point could get code 0, that of a
    // point inside.
    if (std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w)) return kClipAll;
    unsigned code = 0;
    if (q.x < -q.w) code |= kClipLeft;
    if (q.x > q.w) code |= kClipRight;
    if (q.y < -q.w) code |= kClipBottom;
    if (q.y > q.w) code |= kClipTop;
    // Points on a plane count as inside. The depth range decides which bound is near: z = 2 with w
    // = 1 is beyond far for ZeroToOne but before near for OneToZero.
    const bool below_zero = q.z < 0, below_minus_w = q.z<-q.w, above_w = q.z> q.w;
    switch (depth) {
    case DepthRange::MinusOneToOne:
        code |= (below_minus_w ? kClipNear : 0u) | (above_w ? kClipFar : 0u);
        break;
    case DepthRange::ZeroToOne:
        code |= (below_zero ? kClipNear : 0u) | (above_w ? kClipFar : 0u);
        break;
    case DepthRange::OneToZero:
        code |= (above_w ? kClipNear : 0u) | (below_zero ? kClipFar : 0u);
        break;
    }
    return code;
}

// When nothing is visible, the outputs are the input ends. From x = -3 to x = 1 with w = 1, the
// left plane gives -2 and 2, so t = -2 / (-2 - 2) = 0.5 and the first end moves to x = -1.
bool ClipSegment(const Vector4* a, const Vector4* b, DepthRange depth, Vector4* a_out, Vector4* b_out) {
    const ModelFpEnvironment environment;
    Vector4 first, second;
    const bool visible = formulas::ClippedSegment<Extended>(*a, *b, depth, &first, &second);
    *a_out = first;
    *b_out = second;
    return visible;
}

// On false, entry and exit hold whatever was reached when the search stopped and do not describe a
// visible part.
bool ClipSegmentRange(const Vector4* a, const Vector4* b, DepthRange depth, float* entry, float* exit) {
    const ModelFpEnvironment environment;
    float first, last;
    const bool visible = formulas::ClipRange<Extended>(*a, *b, depth, &first, &last);
    *entry = first;
    *exit = last;
    return visible;
}

void SegmentPoint(const Vector4* a, const Vector4* b, const float* t, Vector4* point) {
    const ModelFpEnvironment environment;
    *point = formulas::Between<Extended>(*a, *b, *t);
}

void FrustumPlanes(const Matrix4* projection_view, DepthRange depth, Vector4 planes[6]) {
    const ModelFpEnvironment environment;
    // Planes are formed apart so that the whole matrix is read before the first one is stored.
    Vector4 formed[6];
    formulas::PlanesOf<Extended>(*projection_view, depth, formed);
    for (int k = 0; k < 6; ++k) planes[k] = formed[k];
}

// The planes need not have unit normals: the radius is scaled by the normal's length instead. For
// plane (2, 0, 0, 2), centre x = -2 and radius 0.5, the value -2 plus 1 is negative, hence
// Outside.
Containment ClassifySphere(const Vector4 planes[6], const Vector* centre, const float* radius) {
    const ModelFpEnvironment environment;
    return formulas::SphereAgainst<Extended>(planes, *centre, *radius, [](double d) { return SqrtOfDouble(d); });
}

// Needs lo <= hi in each component. Outside means wholly beyond a single plane, so a box past a
// corner of the frustum can still be Intersecting.
Containment ClassifyBox(const Vector4 planes[6], const Vector* lo, const Vector* hi) {
    const ModelFpEnvironment environment;
    return formulas::BoxAgainst<Extended>(planes, *lo, *hi);
}

namespace {

// Each index writes only its own clip point, so disjoint slices can run concurrently.
void ClipRange(const Matrix4& view, const Matrix4& projection, const Vector* points, Vector4* clips, std::size_t begin,
               std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) clips[i] = formulas::ClipOf<Extended>(view, projection, points[i]);
}

void WindowRange(const Vector4* clips, const Viewport& viewport, const Conventions& conventions, Vector* windows,
                 std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        windows[i] = formulas::WindowFrom<Extended>(formulas::NdcFrom<Extended>(clips[i]), viewport, conventions);
    }
}

}  // namespace

void ClipPoints(const Matrix4* view, const Matrix4* projection, const Vector* points, Vector4* clips,
                std::size_t count) {
    ClipPoints(view, projection, points, clips, count, 1);
}

void WindowPoints(const Vector4* clips, std::size_t count, const Viewport* viewport, const Conventions* conventions,
                  Vector* windows) {
    WindowPoints(clips, count, viewport, conventions, windows, 1);
}

void ClipPoints(const Matrix4* view, const Matrix4* projection, const Vector* points, Vector4* clips, std::size_t count,
                unsigned threads) {
    const ModelFpEnvironment environment;
    // The lambda refers to these local copies, so ForSlices must finish its slices before this
    // function returns.
    const Matrix4 v = *view, p = *projection;
    batch::ForSlices(count, threads, [&](std::size_t, std::size_t begin, std::size_t end) {
        ClipRange(v, p, points, clips, begin, end);
    });
}

void WindowPoints(const Vector4* clips, std::size_t count, const Viewport* viewport, const Conventions* conventions,
                  Vector* windows, unsigned threads) {
    const ModelFpEnvironment environment;
    const Viewport v = *viewport;
    const Conventions c = *conventions;
    batch::ForSlices(count, threads, [&](std::size_t, std::size_t begin, std::size_t end) {
        WindowRange(clips, v, c, windows, begin, end);
    });
}

}  // namespace viewing
