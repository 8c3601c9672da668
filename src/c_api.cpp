// The C interface: each function calls the C++ function of the same name on
// the same memory. The C structs are the C++ ones field for field, checked
// below, so a pointer to one is a pointer to the other.

#include "viewing/viewing.h"

#include <cstddef>
#include <type_traits>

#include "viewing/orbit.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/version.hpp"
#include "viewing/view_matrix.hpp"

namespace {

using viewing::Camera;
using viewing::FrameSteps;
using viewing::ProjectionSteps;
using viewing::Vector;
using viewing::ViewMatrix;

template <typename C, typename Cpp>
constexpr bool kSameShape = sizeof(C) == sizeof(Cpp) &&
                            alignof(C) == alignof(Cpp) && std::is_standard_layout_v<C>&& std::is_trivial_v<C>;

static_assert(kSameShape<viewing_vector, Vector>);
static_assert(offsetof(viewing_vector, x) == offsetof(Vector, x) &&
              offsetof(viewing_vector, y) == offsetof(Vector, y) && offsetof(viewing_vector, z) == offsetof(Vector, z));
static_assert(kSameShape<viewing_camera, Camera>);
static_assert(offsetof(viewing_camera, look_from) == offsetof(Camera, LookFrom) &&
              offsetof(viewing_camera, look_at) == offsetof(Camera, LookAt));
static_assert(kSameShape<viewing_view_matrix, ViewMatrix>);
static_assert(kSameShape<viewing_frame_steps, FrameSteps>);
static_assert(offsetof(viewing_frame_steps, difference) == offsetof(FrameSteps, difference) &&
              offsetof(viewing_frame_steps, length) == offsetof(FrameSteps, length) &&
              offsetof(viewing_frame_steps, n_normalized) == offsetof(FrameSteps, n_normalized) &&
              offsetof(viewing_frame_steps, n) == offsetof(FrameSteps, n) &&
              offsetof(viewing_frame_steps, up_dot_n) == offsetof(FrameSteps, up_dot_n) &&
              offsetof(viewing_frame_steps, v_projected) == offsetof(FrameSteps, v_projected) &&
              offsetof(viewing_frame_steps, v) == offsetof(FrameSteps, v) &&
              offsetof(viewing_frame_steps, u) == offsetof(FrameSteps, u) &&
              offsetof(viewing_frame_steps, translation) == offsetof(FrameSteps, translation));
static_assert(kSameShape<viewing_projection_steps, ProjectionSteps>);
static_assert(offsetof(viewing_projection_steps, hw) == offsetof(ProjectionSteps, hw) &&
              offsetof(viewing_projection_steps, hh) == offsetof(ProjectionSteps, hh) &&
              offsetof(viewing_projection_steps, aspect) == offsetof(ProjectionSteps, aspect) &&
              offsetof(viewing_projection_steps, t) == offsetof(ProjectionSteps, t) &&
              offsetof(viewing_projection_steps, kx) == offsetof(ProjectionSteps, kx) &&
              offsetof(viewing_projection_steps, ky) == offsetof(ProjectionSteps, ky) &&
              offsetof(viewing_projection_steps, view) == offsetof(ProjectionSteps, view) &&
              offsetof(viewing_projection_steps, quotient_x) == offsetof(ProjectionSteps, quotient_x) &&
              offsetof(viewing_projection_steps, quotient_y) == offsetof(ProjectionSteps, quotient_y) &&
              offsetof(viewing_projection_steps, sx) == offsetof(ProjectionSteps, sx) &&
              offsetof(viewing_projection_steps, sy) == offsetof(ProjectionSteps, sy));

static_assert(VIEWING_FRAME_USABLE == static_cast<int>(viewing::FrameDomain::Usable) &&
              VIEWING_FRAME_SAME_POINT == static_cast<int>(viewing::FrameDomain::SamePoint) &&
              VIEWING_FRAME_VERTICAL == static_cast<int>(viewing::FrameDomain::Vertical) &&
              VIEWING_FRAME_OUT_OF_RANGE == static_cast<int>(viewing::FrameDomain::OutOfRange));
static_assert(VIEWING_UNIT_LENGTH_TOLERANCE == viewing::kUnitLengthTolerance);
static_assert(VIEWING_ORBIT_LARGEST_ELEVATION == viewing::kOrbitLargestElevation);

// The C++ view of the same memory (the shapes are checked above).
const Vector* Cpp(const viewing_vector* v) { return reinterpret_cast<const Vector*>(v); }
Vector* Cpp(viewing_vector* v) { return reinterpret_cast<Vector*>(v); }
const Camera* Cpp(const viewing_camera* c) { return reinterpret_cast<const Camera*>(c); }
Camera* Cpp(viewing_camera* c) { return reinterpret_cast<Camera*>(c); }
const ViewMatrix* Cpp(const viewing_view_matrix* m) { return reinterpret_cast<const ViewMatrix*>(m); }
ViewMatrix* Cpp(viewing_view_matrix* m) { return reinterpret_cast<ViewMatrix*>(m); }
FrameSteps* Cpp(viewing_frame_steps* s) { return reinterpret_cast<FrameSteps*>(s); }
ProjectionSteps* Cpp(viewing_projection_steps* s) { return reinterpret_cast<ProjectionSteps*>(s); }

viewing_frame_domain Code(viewing::FrameDomain domain) { return static_cast<viewing_frame_domain>(domain); }

}  // namespace

extern "C" {

const char* viewing_version(void) { return VIEWING_VERSION_STRING; }

void viewing_vector_length(const viewing_vector* v, float* length) { viewing::VectorLength(Cpp(v), length); }
void viewing_normalize(viewing_vector* v) { viewing::Normalize(Cpp(v)); }
void viewing_dot_product(viewing_vector* a, viewing_vector* b, float* result) {
    viewing::DotProduct(Cpp(a), Cpp(b), result);
}
void viewing_cross_product(const viewing_vector* a, const viewing_vector* b, viewing_vector* result) {
    viewing::CrossProduct(Cpp(a), Cpp(b), Cpp(result));
}

void viewing_compute_view_matrix(const viewing_camera* camera, viewing_view_matrix* matrix) {
    viewing::ComputeViewMatrix(Cpp(camera), Cpp(matrix));
}
viewing_frame_domain viewing_check_frame_domain(const viewing_camera* camera) {
    return Code(viewing::CheckFrameDomain(Cpp(camera)));
}
int32_t viewing_yields_frame(const viewing_camera* camera) { return viewing::YieldsFrame(Cpp(camera)) ? 1 : 0; }
void viewing_compute_frame_steps(const viewing_camera* camera, viewing_frame_steps* steps) {
    viewing::ComputeFrameSteps(Cpp(camera), Cpp(steps));
}
viewing_frame_domain viewing_compute_frame(const viewing_camera* camera, viewing_view_matrix* matrix,
                                           viewing_frame_steps* steps) {
    return Code(viewing::ComputeFrame(Cpp(camera), Cpp(matrix), Cpp(steps)));
}

void viewing_transform_point(const viewing_view_matrix* matrix, viewing_vector* p) {
    viewing::TransformPoint(Cpp(matrix), Cpp(p));
}
void viewing_project_point(const viewing_view_matrix* matrix, viewing_vector* p, float* sx, float* sy, const float* fov,
                           int32_t width, int32_t height) {
    viewing::ProjectPoint(Cpp(matrix), Cpp(p), sx, sy, fov, width, height);
}
void viewing_projection_scales(const float* fov, int32_t width, int32_t height, float* kx, float* ky) {
    viewing::ProjectionScales(fov, width, height, kx, ky);
}
void viewing_compute_projection_steps(const viewing_view_matrix* matrix, const viewing_vector* point, const float* fov,
                                      int32_t width, int32_t height, viewing_projection_steps* steps) {
    viewing::ComputeProjectionSteps(Cpp(matrix), Cpp(point), fov, width, height, Cpp(steps));
}

void viewing_transform_points(const viewing_view_matrix* matrix, viewing_vector* points, size_t count) {
    viewing::TransformPoints(Cpp(matrix), Cpp(points), count);
}
void viewing_project_points(const viewing_view_matrix* matrix, viewing_vector* points, float* sx, float* sy,
                            size_t count, const float* fov, int32_t width, int32_t height) {
    viewing::ProjectPoints(Cpp(matrix), Cpp(points), sx, sy, count, fov, width, height);
}
void viewing_project_points_to_screen(const viewing_view_matrix* matrix, const viewing_vector* points, float* sx,
                                      float* sy, size_t count, const float* fov, int32_t width, int32_t height) {
    viewing::ProjectPointsToScreen(Cpp(matrix), Cpp(points), sx, sy, count, fov, width, height);
}
void viewing_transform_points_threads(const viewing_view_matrix* matrix, viewing_vector* points, size_t count,
                                      uint32_t threads) {
    viewing::TransformPoints(Cpp(matrix), Cpp(points), count, threads);
}
void viewing_project_points_threads(const viewing_view_matrix* matrix, viewing_vector* points, float* sx, float* sy,
                                    size_t count, const float* fov, int32_t width, int32_t height, uint32_t threads) {
    viewing::ProjectPoints(Cpp(matrix), Cpp(points), sx, sy, count, fov, width, height, threads);
}
void viewing_project_points_to_screen_threads(const viewing_view_matrix* matrix, const viewing_vector* points,
                                              float* sx, float* sy, size_t count, const float* fov, int32_t width,
                                              int32_t height, uint32_t threads) {
    viewing::ProjectPointsToScreen(Cpp(matrix), Cpp(points), sx, sy, count, fov, width, height, threads);
}

void viewing_unproject_point(const viewing_view_matrix* matrix, float sx, float sy, const float* fov, int32_t width,
                             int32_t height, viewing_vector* direction) {
    viewing::UnprojectPoint(Cpp(matrix), sx, sy, fov, width, height, Cpp(direction));
}
void viewing_unproject_points(const viewing_view_matrix* matrix, const float* sx, const float* sy, size_t count,
                              const float* fov, int32_t width, int32_t height, viewing_vector* directions) {
    viewing::UnprojectPoints(Cpp(matrix), sx, sy, count, fov, width, height, Cpp(directions));
}

double viewing_sin_degrees(double x) { return viewing::SinDegrees(x); }
double viewing_cos_degrees(double x) { return viewing::CosDegrees(x); }
void viewing_orbit_camera(const viewing_vector* look_at, const float* distance, const float* azimuth,
                          const float* elevation, viewing_camera* camera) {
    viewing::OrbitCamera(Cpp(look_at), distance, azimuth, elevation, Cpp(camera));
}
int32_t viewing_orbit_angles(const viewing_camera* camera, float* distance, float* azimuth, float* elevation) {
    return viewing::OrbitAngles(Cpp(camera), distance, azimuth, elevation) ? 1 : 0;
}

}  // extern "C"
