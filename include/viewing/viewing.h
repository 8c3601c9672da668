/*
 * Declares a C interface to the viewing library: plain structs, int32_t codes and functions that
 * take caller-owned pointers, keeping no handle or context between calls. A camera, given by its
 * two points or made by viewing_orbit_camera, becomes a viewing_view_matrix. From there points go
 * either straight to raster positions through the projection functions, or through 4x4 matrices to
 * clip, normalized and window coordinates. Since nothing is remembered, the caller carries the
 * field of view, raster size and conventions from stage to stage and must pass matching values.
 */
#ifndef VIEWING_VIEWING_H
#define VIEWING_VIEWING_H
/*
 * The library from C (C99) and from anything that binds C: every public
 * function of the C++ headers beside this one, under a viewing_ name, on
 * plain structs of floats and fixed-width integers laid out as the C++ ones.
 * Each function is the C++ function of the same name and gives its bits:
 * the contracts, conventions and undefined cases are those documented in
 * vector.hpp, view_matrix.hpp, projection.hpp, clip.hpp and orbit.hpp, and
 * are not repeated here. Where the C++ takes or returns an enum, the C takes
 * or returns its int32_t code; a bool is 1 or 0.
 */

#include <stddef.h>
#include <stdint.h>

#include "viewing/export.hpp"
#include "viewing/version.hpp"

#ifdef __cplusplus
extern "C" {
#endif

/* Member order and type are part of the binary interface: with 4-byte floats a vector takes 12
   bytes, so points[i] starts at byte 12 * i. A field added here would shift arrays, cameras and
   step records alike. */
typedef struct viewing_vector {
    float x;
    float y;
    float z;
} viewing_vector;

/* Swapping the two points turns the view around, because N runs from look_from to look_at. */
typedef struct viewing_camera {
    viewing_vector look_from;
    viewing_vector look_at;
} viewing_camera;

/* U, V, N, then the translation along them: rows (U | m[9]), (V | m[10]),
   (N | m[11]). */
typedef struct viewing_view_matrix {
    /* The translation sits at the end, not in every fourth element as in a row-major 3x4 array.
       For look_from (0, 0, -5) and look_at (0, 0, 0), m[8] is 1 and m[11] is -(1 * -5) = 5, so the
       target gets view depth 5. */
    float m[12];
} viewing_view_matrix;

/* FrameDomain's classes. */
typedef int32_t viewing_frame_domain;
/* Success is 0, so a frame class tested as a truth value means failure, the opposite of
   viewing_yields_frame. The numbers follow the order of FrameDomain's enumerators, and the two
   lists must change together. */
enum {
    VIEWING_FRAME_USABLE = 0,
    VIEWING_FRAME_SAME_POINT = 1,
    VIEWING_FRAME_VERTICAL = 2,
    VIEWING_FRAME_OUT_OF_RANGE = 3
};

/* kUnitLengthTolerance and kOrbitLargestElevation. */
#define VIEWING_UNIT_LENGTH_TOLERANCE 0x1p-20
/* viewing_orbit_angles holds its elevation to this limit. A camera 5 straight above its target has
   elevation atan2(5, 0) = 90 degrees, reported as 89, so viewing_orbit_camera does not give that
   camera back. */
#define VIEWING_ORBIT_LARGEST_ELEVATION 89.0f

/* With look_from (0, 0, -5) and look_at at the origin, difference is (0, 0, -5) and length 5; the
   sign then flips, so n_normalized.z is 1, up_dot_n is 0 and translation[2] is 5. */
typedef struct viewing_frame_steps {
    viewing_vector difference;
    float length;
    viewing_vector n_normalized;
    viewing_vector n;
    float up_dot_n;
    viewing_vector v_projected;
    viewing_vector v;
    viewing_vector u;
    float translation[3];
} viewing_frame_steps;

/* Doubles and 4-byte members are mixed: where a double is aligned to 8 bytes, 4 bytes of padding
   follow aspect and another 4 follow view. A binding that declares this record by hand has to
   reproduce them. */
typedef struct viewing_projection_steps {
    int32_t hw;
    int32_t hh;
    /* A 200 x 320 raster gives 0 here, which makes ky 0 and puts finite points with nonzero depth
       at sy = hh, whatever their height. */
    float aspect;
    double t;
    float kx;
    float ky;
    viewing_vector view;
    double quotient_x;
    double quotient_y;
    float sx;
    float sy;
} viewing_projection_steps;

/* UpDomain's classes. */
typedef int32_t viewing_up_domain;
/* Numbered apart from the frame classes: 2 is an out-of-range up vector here but a vertical view
   there, so the two kinds of code must not be compared. */
enum { VIEWING_UP_USABLE = 0, VIEWING_UP_ZERO = 1, VIEWING_UP_OUT_OF_RANGE = 2, VIEWING_UP_ALONG_VIEW = 3 };

/* clip.hpp: row-major, m[4 * row + col], acting on column vectors. */
typedef struct viewing_matrix4 {
    /* Row 1, column 3 is m[7]. With column vectors, an affine matrix has its translation in m[3],
       m[7] and m[11]. */
    float m[16];
} viewing_matrix4;

/* Serves both as a homogeneous clip point and as one frustum plane. */
typedef struct viewing_vector4 {
    float x;
    float y;
    float z;
    float w;
} viewing_vector4;

/* Handedness, DepthRange and NdcY, and Conventions of the three. */
enum { VIEWING_LEFT = 0, VIEWING_RIGHT = 1 };
/* None of the three initializers below selects VIEWING_DEPTH_ONE_TO_ZERO; a caller who wants it
   fills in viewing_conventions directly. */
enum { VIEWING_DEPTH_MINUS_ONE_TO_ONE = 0, VIEWING_DEPTH_ZERO_TO_ONE = 1, VIEWING_DEPTH_ONE_TO_ZERO = 2 };
enum { VIEWING_NDC_Y_UP = 0, VIEWING_NDC_Y_DOWN = 1 };
/* The fields are int32_t because C leaves the size of an enum to the compiler. Their order
   matters, as the initializers below are positional. A viewing_matrix4 does not record the
   conventions it was built for, so later calls must be given the same ones. */
typedef struct viewing_conventions {
    int32_t handedness;
    int32_t depth;
    int32_t y;
} viewing_conventions;
/* Initializers of kOpenGL, kDirect3D and kVulkan. */
#define VIEWING_OPENGL \
    { VIEWING_RIGHT, VIEWING_DEPTH_MINUS_ONE_TO_ONE, VIEWING_NDC_Y_UP }
/* These are braced initializers, not expressions: they fit a declaration, while a C assignment
   needs them as a compound literal, (viewing_conventions) VIEWING_DIRECT3D. */
#define VIEWING_DIRECT3D \
    { VIEWING_LEFT, VIEWING_DEPTH_ZERO_TO_ONE, VIEWING_NDC_Y_UP }
#define VIEWING_VULKAN \
    { VIEWING_RIGHT, VIEWING_DEPTH_ZERO_TO_ONE, VIEWING_NDC_Y_DOWN }

typedef struct viewing_viewport {
    float x;
    float y;
    float width;
    float height;
} viewing_viewport;

/* The float between two doubles leaves 4 bytes of padding before depth where doubles are aligned
   to 8. */
typedef struct viewing_perspective_steps {
    double t;
    float reciprocal_t;
    double depth;
    viewing_matrix4 matrix;
} viewing_perspective_steps;

typedef struct viewing_orthographic_steps {
    double width;
    double height;
    double depth;
    viewing_matrix4 matrix;
} viewing_orthographic_steps;

/* ClipCode's bits. */
#define VIEWING_CLIP_LEFT 0x1u
/* The planes have separate bits, so codes combine: left and top together are 0x1 | 0x8 = 0x9. For
   a segment's two ends, a nonzero AND means both lie beyond one plane and nothing is visible (0x1
   & 0x9 = 0x1); an OR of 0 means both ends are inside. */
#define VIEWING_CLIP_RIGHT 0x2u
#define VIEWING_CLIP_BOTTOM 0x4u
#define VIEWING_CLIP_TOP 0x8u
#define VIEWING_CLIP_NEAR 0x10u
#define VIEWING_CLIP_FAR 0x20u
#define VIEWING_CLIP_ALL 0x3fu

/* Containment's classes. */
typedef int32_t viewing_containment;
/* To decide whether to draw, compare with VIEWING_OUTSIDE: a plain truth test would reject what is
   wholly inside. */
enum { VIEWING_INSIDE = 0, VIEWING_INTERSECTING = 1, VIEWING_OUTSIDE = 2 };

/* The release of the library linked, VIEWING_VERSION_STRING of its build. */
VIEWING_API const char* viewing_version(void);

/* vector.hpp */
VIEWING_API void viewing_vector_length(const viewing_vector* v, float* length);
VIEWING_API void viewing_normalize(viewing_vector* v);
/* The result is the cosine of the angle, not the raw product: (2, 0, 0) and (3, 0, 0) give 1, not
   6, and both become (1, 0, 0). Pass copies where the lengths still matter. */
VIEWING_API void viewing_dot_product(viewing_vector* a, viewing_vector* b, float* result);
VIEWING_API void viewing_cross_product(const viewing_vector* a, const viewing_vector* b, viewing_vector* result);

/* view_matrix.hpp. viewing_yields_frame returns 1 or 0. */
VIEWING_API void viewing_compute_view_matrix(const viewing_camera* camera, viewing_view_matrix* matrix);
VIEWING_API viewing_frame_domain viewing_check_frame_domain(const viewing_camera* camera);
VIEWING_API int32_t viewing_yields_frame(const viewing_camera* camera);
VIEWING_API void viewing_compute_frame_steps(const viewing_camera* camera, viewing_frame_steps* steps);
/* Test the returned class before using the matrix, which is filled in even when it is no frame. */
VIEWING_API viewing_frame_domain viewing_compute_frame(const viewing_camera* camera, viewing_view_matrix* matrix,
                                                       viewing_frame_steps* steps);

/* view_matrix.hpp: the frame for any up vector. */
VIEWING_API viewing_frame_domain viewing_compute_frame_with_up(const viewing_camera* camera, const viewing_vector* up,
                                                               viewing_view_matrix* matrix, viewing_frame_steps* steps);
VIEWING_API viewing_up_domain viewing_check_up_vector(const viewing_camera* camera, const viewing_vector* up);

/* projection.hpp: one point. */
VIEWING_API void viewing_transform_point(const viewing_view_matrix* matrix, viewing_vector* p);
/* p holds view coordinates afterwards, so a second call on it would transform it twice. With a 320
   x 200 raster and a 90 degree field (t about 1), view point (1, 1, 2) lands at sx = 160 * 1 / 2 +
   160 = 240 and sy = 100 - 100 * 1 / 2 = 50. */
VIEWING_API void viewing_project_point(const viewing_view_matrix* matrix, viewing_vector* p, float* sx, float* sy,
                                       const float* fov, int32_t width, int32_t height);
VIEWING_API void viewing_projection_scales(const float* fov, int32_t width, int32_t height, float* kx, float* ky);
VIEWING_API void viewing_compute_projection_steps(const viewing_view_matrix* matrix, const viewing_vector* point,
                                                  const float* fov, int32_t width, int32_t height,
                                                  viewing_projection_steps* steps);

/* projection.hpp: the batch, on the calling thread and (_threads) on up to
   threads threads, 0 one per core. */
VIEWING_API void viewing_transform_points(const viewing_view_matrix* matrix, viewing_vector* points, size_t count);
VIEWING_API void viewing_project_points(const viewing_view_matrix* matrix, viewing_vector* points, float* sx, float* sy,
                                        size_t count, const float* fov, int32_t width, int32_t height);
/* Suits points projected again for another camera, since the world positions survive the call. */
VIEWING_API void viewing_project_points_to_screen(const viewing_view_matrix* matrix, const viewing_vector* points,
                                                  float* sx, float* sy, size_t count, const float* fov, int32_t width,
                                                  int32_t height);
/* C has no overloading, hence the suffix for the forms with a thread count. 640 points make 10
   blocks of 64, so asking for 32 threads uses at most 10. */
VIEWING_API void viewing_transform_points_threads(const viewing_view_matrix* matrix, viewing_vector* points,
                                                  size_t count, uint32_t threads);
VIEWING_API void viewing_project_points_threads(const viewing_view_matrix* matrix, viewing_vector* points, float* sx,
                                                float* sy, size_t count, const float* fov, int32_t width,
                                                int32_t height, uint32_t threads);
VIEWING_API void viewing_project_points_to_screen_threads(const viewing_view_matrix* matrix,
                                                          const viewing_vector* points, float* sx, float* sy,
                                                          size_t count, const float* fov, int32_t width, int32_t height,
                                                          uint32_t threads);

/* projection.hpp: rays. */
VIEWING_API void viewing_unproject_point(const viewing_view_matrix* matrix, float sx, float sy, const float* fov,
                                         int32_t width, int32_t height, viewing_vector* direction);
/* With the same raster and field, position (240, 50) gives dx = (240 - 160) / 160 = 0.5 and dy =
   (100 - 50) / 100 = 0.5. Under an unrotated frame the ray is (0.5, 0.5, 1), and twice that is the
   view point (1, 1, 2). */
VIEWING_API void viewing_unproject_points(const viewing_view_matrix* matrix, const float* sx, const float* sy,
                                          size_t count, const float* fov, int32_t width, int32_t height,
                                          viewing_vector* directions);

/* orbit.hpp. viewing_orbit_angles returns 1 where it wrote the angles, 0
   where it wrote nothing. */
VIEWING_API double viewing_sin_degrees(double x);
VIEWING_API double viewing_cos_degrees(double x);
/* Fills both points of camera, which can then go straight to viewing_compute_view_matrix. It does
   not limit the elevation; a caller changing the angles should keep within
   VIEWING_ORBIT_LARGEST_ELEVATION. */
VIEWING_API void viewing_orbit_camera(const viewing_vector* look_at, const float* distance, const float* azimuth,
                                      const float* elevation, viewing_camera* camera);
VIEWING_API int32_t viewing_orbit_angles(const viewing_camera* camera, float* distance, float* azimuth,
                                         float* elevation);

/* clip.hpp: the projection stage. handedness, depth and the conventions'
   fields take the codes above. viewing_clip_point_premultiplied is
   ClipPoint of one premultiplied matrix; viewing_clip_segment returns 1
   where a part is visible, else 0. */
VIEWING_API void viewing_view_matrix4(const viewing_view_matrix* view, int32_t handedness, viewing_matrix4* matrix);
VIEWING_API void viewing_column_major(const viewing_matrix4* matrix, float column_major[16]);
VIEWING_API void viewing_perspective_matrix(const float* fov_y, const float* aspect, const float* near,
                                            const float* far, const viewing_conventions* conventions,
                                            viewing_matrix4* matrix);
VIEWING_API void viewing_compute_perspective_steps(const float* fov_y, const float* aspect, const float* near,
                                                   const float* far, const viewing_conventions* conventions,
                                                   viewing_perspective_steps* steps);
/* The six bounds share one type, so the compiler cannot catch two given in the wrong order. */
VIEWING_API void viewing_orthographic_matrix(const float* left, const float* right, const float* bottom,
                                             const float* top, const float* near, const float* far,
                                             const viewing_conventions* conventions, viewing_matrix4* matrix);
VIEWING_API void viewing_compute_orthographic_steps(const float* left, const float* right, const float* bottom,
                                                    const float* top, const float* near, const float* far,
                                                    const viewing_conventions* conventions,
                                                    viewing_orthographic_steps* steps);
/* With column vectors the right-hand matrix acts first, so a premultiplied matrix is the product
   with a = projection and b = view. */
VIEWING_API void viewing_multiply_matrices(const viewing_matrix4* a, const viewing_matrix4* b, viewing_matrix4* ab);
/* Takes view before projection, the reverse of their order in the product. */
VIEWING_API void viewing_clip_point(const viewing_matrix4* view, const viewing_matrix4* projection,
                                    const viewing_vector* p, viewing_vector4* clip);
VIEWING_API void viewing_clip_point_premultiplied(const viewing_matrix4* projection_view, const viewing_vector* p,
                                                  viewing_vector4* clip);
VIEWING_API void viewing_ndc_of(const viewing_vector4* clip, viewing_vector* ndc);
VIEWING_API void viewing_window_of(const viewing_vector* ndc, const viewing_viewport* viewport,
                                   const viewing_conventions* conventions, viewing_vector* window);
VIEWING_API uint32_t viewing_clip_code(const viewing_vector4* clip, int32_t depth);
/* Works on clip coordinates, before the division by w, so a segment that passes behind the eye can
   be cut first and divided afterwards. */
VIEWING_API int32_t viewing_clip_segment(const viewing_vector4* a, const viewing_vector4* b, int32_t depth,
                                         viewing_vector4* a_out, viewing_vector4* b_out);
/* The caller supplies room for six planes; C treats the parameter as a pointer and checks no size.
   The planes lie in the space the matrix maps from: world space for projection times view, so
   spheres and boxes must be given there too. One set serves many tests until the matrix changes. */
VIEWING_API void viewing_frustum_planes(const viewing_matrix4* projection_view, int32_t depth,
                                        viewing_vector4 planes[6]);
VIEWING_API viewing_containment viewing_classify_sphere(const viewing_vector4 planes[6], const viewing_vector* centre,
                                                        const float* radius);
VIEWING_API viewing_containment viewing_classify_box(const viewing_vector4 planes[6], const viewing_vector* lo,
                                                     const viewing_vector* hi);
VIEWING_API void viewing_clip_points(const viewing_matrix4* view, const viewing_matrix4* projection,
                                     const viewing_vector* points, viewing_vector4* clips, size_t count);
/* Takes the clips that viewing_clip_points wrote, but with count second instead of last; windows
   needs room for count vectors. */
VIEWING_API void viewing_window_points(const viewing_vector4* clips, size_t count, const viewing_viewport* viewport,
                                       const viewing_conventions* conventions, viewing_vector* windows);
VIEWING_API void viewing_clip_points_threads(const viewing_matrix4* view, const viewing_matrix4* projection,
                                             const viewing_vector* points, viewing_vector4* clips, size_t count,
                                             uint32_t threads);
VIEWING_API void viewing_window_points_threads(const viewing_vector4* clips, size_t count,
                                               const viewing_viewport* viewport, const viewing_conventions* conventions,
                                               viewing_vector* windows, uint32_t threads);

#ifdef __cplusplus
}
#endif

#endif
