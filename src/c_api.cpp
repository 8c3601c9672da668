// The C interface: each function calls the C++ function of the same name on
// the same memory. The C structs are the C++ ones field for field, checked
// below, so a pointer to one is a pointer to the other.

#include "viewing/viewing.h"

#include <cstddef>
#include <type_traits>

#include "viewing/clip.hpp"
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

// Equal size and alignment let an array of C be walked as an array of Cpp: element 5 lies 5 *
// sizeof(C) bytes in for the caller and 5 * sizeof(Cpp) for the batch functions, so the two must
// agree. Standard layout is what makes offsetof well defined on the C struct. Shape alone can't
// tell two swapped fields of the same type apart, which is why offsetof checks follow for the
// structs with named fields.
template <typename C, typename Cpp>
constexpr bool kSameShape = sizeof(C) == sizeof(Cpp) &&
                            alignof(C) == alignof(Cpp) && std::is_standard_layout_v<C>&& std::is_trivial_v<C>;

static_assert(kSameShape<viewing_vector, Vector>);
// If one side were ordered x, z, y, size and alignment would still match and kSameShape would
// pass, yet a caller's y would be read as z. Comparing the offsets turns that into a compile
// error.
static_assert(offsetof(viewing_vector, x) == offsetof(Vector, x) &&
              offsetof(viewing_vector, y) == offsetof(Vector, y) && offsetof(viewing_vector, z) == offsetof(Vector, z));
static_assert(kSameShape<viewing_camera, Camera>);
// The members are spelled differently on the two sides, so the pairs are written out by hand.
// Exchanging the two on one side would make the camera look backwards along its own line of sight
// without any change in size.
static_assert(offsetof(viewing_camera, look_from) == offsetof(Camera, LookFrom) &&
              offsetof(viewing_camera, look_at) == offsetof(Camera, LookAt));
static_assert(kSameShape<viewing_view_matrix, ViewMatrix>);
static_assert(kSameShape<viewing_frame_steps, FrameSteps>);
// A field added to both structs needs its own line here. One added to a single side normally
// changes the size and fails the shape check, but one added to both in different places is caught
// by its offset alone.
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
// These steps are an output struct: the C++ function fills it through a cast pointer and the C
// caller reads it by its own field names. A mismatch would show up as a plausible number under the
// wrong name rather than as a crash, so each name is tied to its offset.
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

// Code() below converts a FrameDomain by its number, with no table or switch in between. These
// equalities are what make that conversion right, so an enumerator added to FrameDomain needs a C
// counterpart of the same value and a line here.
static_assert(VIEWING_FRAME_USABLE == static_cast<int>(viewing::FrameDomain::Usable) &&
              VIEWING_FRAME_SAME_POINT == static_cast<int>(viewing::FrameDomain::SamePoint) &&
              VIEWING_FRAME_VERTICAL == static_cast<int>(viewing::FrameDomain::Vertical) &&
              VIEWING_FRAME_OUT_OF_RANGE == static_cast<int>(viewing::FrameDomain::OutOfRange));
// The comparison is exact, so the C macro has to give the very same value, type included. A macro
// of 0.1 against a constant of 0.1f would fail, for instance, since the float is widened to double
// before the two are compared.
static_assert(VIEWING_UNIT_LENGTH_TOLERANCE == viewing::kUnitLengthTolerance);
static_assert(VIEWING_ORBIT_LARGEST_ELEVATION == viewing::kOrbitLargestElevation);

// viewing_check_up_vector casts its result by number as well, so these values must stay equal for
// the caller to see the right reason.
static_assert(VIEWING_UP_USABLE == static_cast<int>(viewing::UpDomain::Usable) &&
              VIEWING_UP_ZERO == static_cast<int>(viewing::UpDomain::Zero) &&
              VIEWING_UP_OUT_OF_RANGE == static_cast<int>(viewing::UpDomain::OutOfRange) &&
              VIEWING_UP_ALONG_VIEW == static_cast<int>(viewing::UpDomain::AlongView));

// The projection stage's structs, and its enums as the int32 codes the C
// structs hold.
using viewing::Conventions;
using viewing::Matrix4;
using viewing::OrthographicSteps;
using viewing::PerspectiveSteps;
using viewing::Vector4;
using viewing::Viewport;
static_assert(kSameShape<viewing_matrix4, Matrix4>);
static_assert(kSameShape<viewing_vector4, Vector4>);
// Swapping two of the four components would keep the shape. In a clip-space point that could put
// w, the divisor of the perspective division, in the place of a coordinate.
static_assert(offsetof(viewing_vector4, x) == offsetof(Vector4, x) &&
              offsetof(viewing_vector4, y) == offsetof(Vector4, y) &&
              offsetof(viewing_vector4, z) == offsetof(Vector4, z) &&
              offsetof(viewing_vector4, w) == offsetof(Vector4, w));
static_assert(kSameShape<viewing_viewport, Viewport>);
// The offsets keep the origin and the extent apart: with x and width exchanged the struct would
// have the same size but describe another rectangle.
static_assert(offsetof(viewing_viewport, x) == offsetof(Viewport, x) &&
              offsetof(viewing_viewport, y) == offsetof(Viewport, y) &&
              offsetof(viewing_viewport, width) == offsetof(Viewport, width) &&
              offsetof(viewing_viewport, height) == offsetof(Viewport, height));
// The C struct has an int32_t where Conventions has an enum, so the enums must be exactly that
// wide. Giving one of them a smaller underlying type, such as std::uint8_t, would change the
// layout of Conventions and break the pointer cast.
static_assert(std::is_same_v<std::underlying_type_t<viewing::Handedness>, std::int32_t> &&
              std::is_same_v<std::underlying_type_t<viewing::DepthRange>, std::int32_t> &&
              std::is_same_v<std::underlying_type_t<viewing::NdcY>, std::int32_t>);
static_assert(kSameShape<viewing_conventions, Conventions>);
// The three fields have the same width, so an exchange would pass the shape check and a depth code
// would be read as a handedness. Small codes overlap between the enums, so such a mix-up could
// still look valid at run time.
static_assert(offsetof(viewing_conventions, handedness) == offsetof(Conventions, handedness) &&
              offsetof(viewing_conventions, depth) == offsetof(Conventions, depth) &&
              offsetof(viewing_conventions, y) == offsetof(Conventions, y));
static_assert(kSameShape<viewing_perspective_steps, PerspectiveSteps>);
// The last field is itself a struct, whose shape was checked above as viewing_matrix4. Its offset
// here together with that check covers the nested matrix.
static_assert(offsetof(viewing_perspective_steps, t) == offsetof(PerspectiveSteps, t) &&
              offsetof(viewing_perspective_steps, reciprocal_t) == offsetof(PerspectiveSteps, reciprocal_t) &&
              offsetof(viewing_perspective_steps, depth) == offsetof(PerspectiveSteps, depth) &&
              offsetof(viewing_perspective_steps, matrix) == offsetof(PerspectiveSteps, matrix));
static_assert(kSameShape<viewing_orthographic_steps, OrthographicSteps>);
// As with the perspective steps, the matrix sits inside the struct, so a change to Matrix4 alters
// this layout too and both sides have to follow it.
static_assert(offsetof(viewing_orthographic_steps, width) == offsetof(OrthographicSteps, width) &&
              offsetof(viewing_orthographic_steps, height) == offsetof(OrthographicSteps, height) &&
              offsetof(viewing_orthographic_steps, depth) == offsetof(OrthographicSteps, depth) &&
              offsetof(viewing_orthographic_steps, matrix) == offsetof(OrthographicSteps, matrix));
// These numbers are stored in viewing_conventions and also passed on their own as int32_t
// arguments. Either way the C++ side takes the number over as it stands, so renumbering an
// enumerator means changing the C constant with it.
static_assert(VIEWING_LEFT == static_cast<int>(viewing::Handedness::Left) &&
              VIEWING_RIGHT == static_cast<int>(viewing::Handedness::Right) &&
              VIEWING_DEPTH_MINUS_ONE_TO_ONE == static_cast<int>(viewing::DepthRange::MinusOneToOne) &&
              VIEWING_DEPTH_ZERO_TO_ONE == static_cast<int>(viewing::DepthRange::ZeroToOne) &&
              VIEWING_DEPTH_ONE_TO_ZERO == static_cast<int>(viewing::DepthRange::OneToZero) &&
              VIEWING_NDC_Y_UP == static_cast<int>(viewing::NdcY::Up) &&
              VIEWING_NDC_Y_DOWN == static_cast<int>(viewing::NdcY::Down));
// viewing_clip_code returns the C++ bit mask untranslated and the caller tests it with these
// macros, so each bit must mean the same plane on both sides. The combined mask is compared too,
// so that a plane added to one side's total shows up here.
static_assert(VIEWING_CLIP_LEFT == viewing::kClipLeft && VIEWING_CLIP_RIGHT == viewing::kClipRight &&
              VIEWING_CLIP_BOTTOM == viewing::kClipBottom && VIEWING_CLIP_TOP == viewing::kClipTop &&
              VIEWING_CLIP_NEAR == viewing::kClipNear && VIEWING_CLIP_FAR == viewing::kClipFar &&
              VIEWING_CLIP_ALL == viewing::kClipAll);
// The two classify functions cast their result by number, and these equalities are what that cast
// rests on.
static_assert(VIEWING_INSIDE == static_cast<int>(viewing::Containment::Inside) &&
              VIEWING_INTERSECTING == static_cast<int>(viewing::Containment::Intersecting) &&
              VIEWING_OUTSIDE == static_cast<int>(viewing::Containment::Outside));
// Compares field by field because this must run at compile time: the pointer casts used for the
// calls are reinterpret_casts, which a constant expression may not contain. Both arguments are
// taken by value for the same use inside static_assert.
constexpr bool SameConventions(viewing_conventions c, Conventions cpp) {
    return c.handedness == static_cast<int>(cpp.handedness) && c.depth == static_cast<int>(cpp.depth) &&
           c.y == static_cast<int>(cpp.y);
}
// Each macro stands right after the type name, so it has to expand to an initialiser for
// viewing_conventions, with its values in the order of the struct's fields. A preset changed on
// one side alone stops the build here.
static_assert(SameConventions(viewing_conventions VIEWING_OPENGL, viewing::kOpenGL) &&
              SameConventions(viewing_conventions VIEWING_DIRECT3D, viewing::kDirect3D) &&
              SameConventions(viewing_conventions VIEWING_VULKAN, viewing::kVulkan));

// The C++ view of the same memory (the shapes are checked above).
const Vector* Cpp(const viewing_vector* v) { return reinterpret_cast<const Vector*>(v); }
// Overloads come in const and non-const forms so that constness carries over: a const C pointer
// can yield nothing but a const C++ pointer. The cast copies nothing, so what the C++ function
// writes lands directly in the caller's struct, and a pointer to the first of several elements
// still points to the first.
Vector* Cpp(viewing_vector* v) { return reinterpret_cast<Vector*>(v); }
const Camera* Cpp(const viewing_camera* c) { return reinterpret_cast<const Camera*>(c); }
Camera* Cpp(viewing_camera* c) { return reinterpret_cast<Camera*>(c); }
const ViewMatrix* Cpp(const viewing_view_matrix* m) { return reinterpret_cast<const ViewMatrix*>(m); }
ViewMatrix* Cpp(viewing_view_matrix* m) { return reinterpret_cast<ViewMatrix*>(m); }
// Steps structs are outputs in this interface, so they have no const overload; a function that
// reads one back would need it added.
FrameSteps* Cpp(viewing_frame_steps* s) { return reinterpret_cast<FrameSteps*>(s); }
ProjectionSteps* Cpp(viewing_projection_steps* s) { return reinterpret_cast<ProjectionSteps*>(s); }

const Matrix4* Cpp(const viewing_matrix4* m) { return reinterpret_cast<const Matrix4*>(m); }
// Matrices are results of some calls and operands of others, hence both forms. In
// viewing_multiply_matrices the operands pick the const overload and ab picks this one.
Matrix4* Cpp(viewing_matrix4* m) { return reinterpret_cast<Matrix4*>(m); }
const Vector4* Cpp(const viewing_vector4* v) { return reinterpret_cast<const Vector4*>(v); }
Vector4* Cpp(viewing_vector4* v) { return reinterpret_cast<Vector4*>(v); }
// Viewports and conventions are inputs throughout this interface, so the const form is enough for
// them.
const Viewport* Cpp(const viewing_viewport* v) { return reinterpret_cast<const Viewport*>(v); }
const Conventions* Cpp(const viewing_conventions* c) { return reinterpret_cast<const Conventions*>(c); }
PerspectiveSteps* Cpp(viewing_perspective_steps* s) { return reinterpret_cast<PerspectiveSteps*>(s); }
OrthographicSteps* Cpp(viewing_orthographic_steps* s) { return reinterpret_cast<OrthographicSteps*>(s); }
// For the functions that take a depth code as a plain argument. This converts a value, unlike the
// pointer casts above, and keeps the number, so the caller's code names the enumerator asserted
// equal to it.
viewing::DepthRange Depth(int32_t depth) { return static_cast<viewing::DepthRange>(depth); }

// Shared by the functions that report a frame domain, so that the conversion is written once.
viewing_frame_domain Code(viewing::FrameDomain domain) { return static_cast<viewing_frame_domain>(domain); }

}  // namespace

extern "C" {

const char* viewing_version(void) { return VIEWING_VERSION_STRING; }

void viewing_vector_length(const viewing_vector* v, float* length) { viewing::VectorLength(Cpp(v), length); }
// The single argument is both input and output. A caller that also wants the original length has
// to ask viewing_vector_length for it before this call.
void viewing_normalize(viewing_vector* v) { viewing::Normalize(Cpp(v)); }
// Neither operand is const, so the non-const Cpp overload is picked for both, and a C caller
// holding a const vector can't pass it directly.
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
// The C++ bool is turned into an int32_t of exactly 1 or 0, which gives C callers a result of
// fixed width.
int32_t viewing_yields_frame(const viewing_camera* camera) { return viewing::YieldsFrame(Cpp(camera)) ? 1 : 0; }
void viewing_compute_frame_steps(const viewing_camera* camera, viewing_frame_steps* steps) {
    viewing::ComputeFrameSteps(Cpp(camera), Cpp(steps));
}
// One call yields the matrix, the steps and the domain code; the code comes back as the return
// value, so both structs can be passed as outputs.
viewing_frame_domain viewing_compute_frame(const viewing_camera* camera, viewing_view_matrix* matrix,
                                           viewing_frame_steps* steps) {
    return Code(viewing::ComputeFrame(Cpp(camera), Cpp(matrix), Cpp(steps)));
}

// The code returned is a frame domain, not an up domain. To learn what is wrong with the up vector
// itself, a caller uses viewing_check_up_vector, which has codes of its own.
viewing_frame_domain viewing_compute_frame_with_up(const viewing_camera* camera, const viewing_vector* up,
                                                   viewing_view_matrix* matrix, viewing_frame_steps* steps) {
    return Code(viewing::ComputeFrameWithUp(Cpp(camera), Cpp(up), Cpp(matrix), Cpp(steps)));
}
viewing_up_domain viewing_check_up_vector(const viewing_camera* camera, const viewing_vector* up) {
    return static_cast<viewing_up_domain>(viewing::CheckUpVector(Cpp(camera), Cpp(up)));
}

void viewing_transform_point(const viewing_view_matrix* matrix, viewing_vector* p) {
    viewing::TransformPoint(Cpp(matrix), Cpp(p));
}
// sx, sy and fov are already float pointers and pass without a cast. The point is not const, so a
// caller that needs its original coordinates afterwards should keep a copy.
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

// Cpp casts the pointer to the first element, and count goes on unchanged; it counts points, not
// bytes or floats. Stepping to the later points relies on the equal sizes asserted for
// viewing_vector.
void viewing_transform_points(const viewing_view_matrix* matrix, viewing_vector* points, size_t count) {
    viewing::TransformPoints(Cpp(matrix), Cpp(points), count);
}
void viewing_project_points(const viewing_view_matrix* matrix, viewing_vector* points, float* sx, float* sy,
                            size_t count, const float* fov, int32_t width, int32_t height) {
    viewing::ProjectPoints(Cpp(matrix), Cpp(points), sx, sy, count, fov, width, height);
}
// Here the points are const, unlike in viewing_project_points, so the same array can be projected
// again with another matrix. The results go to sx and sy, two separate arrays with one float for
// each point.
void viewing_project_points_to_screen(const viewing_view_matrix* matrix, const viewing_vector* points, float* sx,
                                      float* sy, size_t count, const float* fov, int32_t width, int32_t height) {
    viewing::ProjectPointsToScreen(Cpp(matrix), Cpp(points), sx, sy, count, fov, width, height);
}
// C has no overloading, so the C++ overload that takes a thread count needs a name of its own
// here. The same suffix marks the other threaded forms, and the count is handed on as given, 0
// included.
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
// The screen coordinates arrive as two parallel arrays, not as pairs: point i is sx[i] with sy[i],
// and its direction goes to directions[i].
void viewing_unproject_points(const viewing_view_matrix* matrix, const float* sx, const float* sy, size_t count,
                              const float* fov, int32_t width, int32_t height, viewing_vector* directions) {
    viewing::UnprojectPoints(Cpp(matrix), sx, sy, count, fov, width, height, Cpp(directions));
}

double viewing_sin_degrees(double x) { return viewing::SinDegrees(x); }
double viewing_cos_degrees(double x) { return viewing::CosDegrees(x); }
// Distance and angles come in by pointer and the camera is the output. viewing_orbit_angles goes
// the other way, from a camera to those three floats.
void viewing_orbit_camera(const viewing_vector* look_at, const float* distance, const float* azimuth,
                          const float* elevation, viewing_camera* camera) {
    viewing::OrbitCamera(Cpp(look_at), distance, azimuth, elevation, Cpp(camera));
}
// The three floats are outputs, and the C++ bool comes back as 1 or 0, so a caller should look at
// the result before using them.
int32_t viewing_orbit_angles(const viewing_camera* camera, float* distance, float* azimuth, float* elevation) {
    return viewing::OrbitAngles(Cpp(camera), distance, azimuth, elevation) ? 1 : 0;
}

// Handedness is passed by itself here instead of within viewing_conventions. It is the sole
// function to take it so, which is why the cast stands in the call and has no helper like Depth().
void viewing_view_matrix4(const viewing_view_matrix* view, int32_t handedness, viewing_matrix4* matrix) {
    viewing::ViewMatrix4(Cpp(view), static_cast<viewing::Handedness>(handedness), Cpp(matrix));
}
// An array parameter is just a pointer in C and C++, so the 16 is not enforced by the compiler;
// the caller must provide room for 16 floats.
void viewing_column_major(const viewing_matrix4* matrix, float column_major[16]) {
    viewing::ColumnMajor(Cpp(matrix), column_major);
}
void viewing_perspective_matrix(const float* fov_y, const float* aspect, const float* near, const float* far,
                                const viewing_conventions* conventions, viewing_matrix4* matrix) {
    viewing::PerspectiveMatrix(fov_y, aspect, near, far, Cpp(conventions), Cpp(matrix));
}
// Takes the same inputs as viewing_perspective_matrix but fills a struct that holds the
// intermediate values next to the matrix, so a caller that wants both needs just this call.
void viewing_compute_perspective_steps(const float* fov_y, const float* aspect, const float* near, const float* far,
                                       const viewing_conventions* conventions, viewing_perspective_steps* steps) {
    viewing::ComputePerspectiveSteps(fov_y, aspect, near, far, Cpp(conventions), Cpp(steps));
}
void viewing_orthographic_matrix(const float* left, const float* right, const float* bottom, const float* top,
                                 const float* near, const float* far, const viewing_conventions* conventions,
                                 viewing_matrix4* matrix) {
    viewing::OrthographicMatrix(left, right, bottom, top, near, far, Cpp(conventions), Cpp(matrix));
}
void viewing_compute_orthographic_steps(const float* left, const float* right, const float* bottom, const float* top,
                                        const float* near, const float* far, const viewing_conventions* conventions,
                                        viewing_orthographic_steps* steps) {
    viewing::ComputeOrthographicSteps(left, right, bottom, top, near, far, Cpp(conventions), Cpp(steps));
}
void viewing_multiply_matrices(const viewing_matrix4* a, const viewing_matrix4* b, viewing_matrix4* ab) {
    viewing::MultiplyMatrices(Cpp(a), Cpp(b), Cpp(ab));
}
void viewing_clip_point(const viewing_matrix4* view, const viewing_matrix4* projection, const viewing_vector* p,
                        viewing_vector4* clip) {
    viewing::ClipPoint(Cpp(view), Cpp(projection), Cpp(p), Cpp(clip));
}
// Both clip point functions call ClipPoint, and the number of arguments selects the overload. This
// one takes a single combined matrix, which saves a caller with many points from passing view and
// projection separately each time.
void viewing_clip_point_premultiplied(const viewing_matrix4* projection_view, const viewing_vector* p,
                                      viewing_vector4* clip) {
    viewing::ClipPoint(Cpp(projection_view), Cpp(p), Cpp(clip));
}
void viewing_ndc_of(const viewing_vector4* clip, viewing_vector* ndc) { viewing::NdcOf(Cpp(clip), Cpp(ndc)); }
// Follows viewing_ndc_of in the path from clip space to the window: the vector written there is
// the ndc read here. The conventions have to be given again because an ndc vector carries no
// record of them.
void viewing_window_of(const viewing_vector* ndc, const viewing_viewport* viewport,
                       const viewing_conventions* conventions, viewing_vector* window) {
    viewing::WindowOf(Cpp(ndc), Cpp(viewport), Cpp(conventions), Cpp(window));
}
uint32_t viewing_clip_code(const viewing_vector4* clip, int32_t depth) {
    return viewing::ClipCode(Cpp(clip), Depth(depth));
}
// The end points are const and the clipped ones go to a_out and b_out. The return value is 1 or 0
// for the C++ bool, and tells the caller whether there is a segment to use.
int32_t viewing_clip_segment(const viewing_vector4* a, const viewing_vector4* b, int32_t depth, viewing_vector4* a_out,
                             viewing_vector4* b_out) {
    return viewing::ClipSegment(Cpp(a), Cpp(b), Depth(depth), Cpp(a_out), Cpp(b_out)) ? 1 : 0;
}
// The caller provides the six elements, and the cast pointer to the first serves for the whole
// array because viewing_vector4 and Vector4 have the same size.
void viewing_frustum_planes(const viewing_matrix4* projection_view, int32_t depth, viewing_vector4 planes[6]) {
    viewing::FrustumPlanes(Cpp(projection_view), Depth(depth), Cpp(planes));
}
// The planes are in the form that viewing_frustum_planes writes, so one extraction can serve many
// spheres and boxes until the matrix changes.
viewing_containment viewing_classify_sphere(const viewing_vector4 planes[6], const viewing_vector* centre,
                                            const float* radius) {
    return static_cast<viewing_containment>(viewing::ClassifySphere(Cpp(planes), Cpp(centre), radius));
}
viewing_containment viewing_classify_box(const viewing_vector4 planes[6], const viewing_vector* lo,
                                         const viewing_vector* hi) {
    return static_cast<viewing_containment>(viewing::ClassifyBox(Cpp(planes), Cpp(lo), Cpp(hi)));
}
void viewing_clip_points(const viewing_matrix4* view, const viewing_matrix4* projection, const viewing_vector* points,
                         viewing_vector4* clips, size_t count) {
    viewing::ClipPoints(Cpp(view), Cpp(projection), Cpp(points), Cpp(clips), count);
}
// Takes the array that viewing_clip_points fills, with the same count, so the two calls make up
// the batch path from points to window positions. Clips are const here and remain available for
// clip tests afterwards.
void viewing_window_points(const viewing_vector4* clips, size_t count, const viewing_viewport* viewport,
                           const viewing_conventions* conventions, viewing_vector* windows) {
    viewing::WindowPoints(Cpp(clips), count, Cpp(viewport), Cpp(conventions), Cpp(windows));
}
void viewing_clip_points_threads(const viewing_matrix4* view, const viewing_matrix4* projection,
                                 const viewing_vector* points, viewing_vector4* clips, size_t count, uint32_t threads) {
    viewing::ClipPoints(Cpp(view), Cpp(projection), Cpp(points), Cpp(clips), count, threads);
}
// The thread count comes last, after the output array, which is the order of the C++ overload; the
// other threaded forms follow it too.
void viewing_window_points_threads(const viewing_vector4* clips, size_t count, const viewing_viewport* viewport,
                                   const viewing_conventions* conventions, viewing_vector* windows, uint32_t threads) {
    viewing::WindowPoints(Cpp(clips), count, Cpp(viewport), Cpp(conventions), Cpp(windows), threads);
}

}  // extern "C"
