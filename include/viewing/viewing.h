#ifndef VIEWING_VIEWING_H
#define VIEWING_VIEWING_H
/*
 * The library from C (C99) and from anything that binds C: every public
 * function of the C++ headers beside this one, under a viewing_ name, on
 * plain structs of floats and fixed-width integers laid out as the C++ ones.
 * Each function is the C++ function of the same name and gives its bits:
 * the contracts, conventions and undefined cases are those documented in
 * vector.hpp, view_matrix.hpp, projection.hpp and orbit.hpp, and are not
 * repeated here. Where the C++ returns a class, the C returns its code.
 */

#include <stddef.h>
#include <stdint.h>

#include "viewing/export.hpp"
#include "viewing/version.hpp"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct viewing_vector {
    float x;
    float y;
    float z;
} viewing_vector;

typedef struct viewing_camera {
    viewing_vector look_from;
    viewing_vector look_at;
} viewing_camera;

/* U, V, N, then the translation along them: rows (U | m[9]), (V | m[10]),
   (N | m[11]). */
typedef struct viewing_view_matrix {
    float m[12];
} viewing_view_matrix;

/* FrameDomain's classes. */
typedef int32_t viewing_frame_domain;
enum {
    VIEWING_FRAME_USABLE = 0,
    VIEWING_FRAME_SAME_POINT = 1,
    VIEWING_FRAME_VERTICAL = 2,
    VIEWING_FRAME_OUT_OF_RANGE = 3
};

/* kUnitLengthTolerance and kOrbitLargestElevation. */
#define VIEWING_UNIT_LENGTH_TOLERANCE 0x1p-20
#define VIEWING_ORBIT_LARGEST_ELEVATION 89.0f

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

typedef struct viewing_projection_steps {
    int32_t hw;
    int32_t hh;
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

/* The release of the library linked, VIEWING_VERSION_STRING of its build. */
VIEWING_API const char* viewing_version(void);

/* vector.hpp */
VIEWING_API void viewing_vector_length(const viewing_vector* v, float* length);
VIEWING_API void viewing_normalize(viewing_vector* v);
VIEWING_API void viewing_dot_product(viewing_vector* a, viewing_vector* b, float* result);
VIEWING_API void viewing_cross_product(const viewing_vector* a, const viewing_vector* b, viewing_vector* result);

/* view_matrix.hpp. viewing_yields_frame returns 1 or 0. */
VIEWING_API void viewing_compute_view_matrix(const viewing_camera* camera, viewing_view_matrix* matrix);
VIEWING_API viewing_frame_domain viewing_check_frame_domain(const viewing_camera* camera);
VIEWING_API int32_t viewing_yields_frame(const viewing_camera* camera);
VIEWING_API void viewing_compute_frame_steps(const viewing_camera* camera, viewing_frame_steps* steps);
VIEWING_API viewing_frame_domain viewing_compute_frame(const viewing_camera* camera, viewing_view_matrix* matrix,
                                                       viewing_frame_steps* steps);

/* projection.hpp: one point. */
VIEWING_API void viewing_transform_point(const viewing_view_matrix* matrix, viewing_vector* p);
VIEWING_API void viewing_project_point(const viewing_view_matrix* matrix, viewing_vector* p, float* sx, float* sy,
                                       const float* fov, int32_t width, int32_t height);
VIEWING_API void viewing_projection_scales(const float* fov, int32_t width, int32_t height, float* kx, float* ky);
VIEWING_API void viewing_compute_projection_steps(const viewing_view_matrix* matrix, const viewing_vector* point,
                                                  const float* fov, int32_t width, int32_t height,
                                                  viewing_projection_steps* steps);

/* projection.hpp: the batch, on the calling thread and (_threads) on up to
   threads threads, 0 one per core. */
VIEWING_API void viewing_transform_points(const viewing_view_matrix* matrix, viewing_vector* points, size_t count);
VIEWING_API void viewing_project_points(const viewing_view_matrix* matrix, viewing_vector* points, float* sx,
                                        float* sy, size_t count, const float* fov, int32_t width, int32_t height);
VIEWING_API void viewing_project_points_to_screen(const viewing_view_matrix* matrix, const viewing_vector* points,
                                                  float* sx, float* sy, size_t count, const float* fov,
                                                  int32_t width, int32_t height);
VIEWING_API void viewing_transform_points_threads(const viewing_view_matrix* matrix, viewing_vector* points,
                                                  size_t count, uint32_t threads);
VIEWING_API void viewing_project_points_threads(const viewing_view_matrix* matrix, viewing_vector* points, float* sx,
                                                float* sy, size_t count, const float* fov, int32_t width,
                                                int32_t height, uint32_t threads);
VIEWING_API void viewing_project_points_to_screen_threads(const viewing_view_matrix* matrix,
                                                          const viewing_vector* points, float* sx, float* sy,
                                                          size_t count, const float* fov, int32_t width,
                                                          int32_t height, uint32_t threads);

/* projection.hpp: rays. */
VIEWING_API void viewing_unproject_point(const viewing_view_matrix* matrix, float sx, float sy, const float* fov,
                                         int32_t width, int32_t height, viewing_vector* direction);
VIEWING_API void viewing_unproject_points(const viewing_view_matrix* matrix, const float* sx, const float* sy,
                                          size_t count, const float* fov, int32_t width, int32_t height,
                                          viewing_vector* directions);

/* orbit.hpp. viewing_orbit_angles returns 1 where it wrote the angles, 0
   where it wrote nothing. */
VIEWING_API double viewing_sin_degrees(double x);
VIEWING_API double viewing_cos_degrees(double x);
VIEWING_API void viewing_orbit_camera(const viewing_vector* look_at, const float* distance, const float* azimuth,
                                      const float* elevation, viewing_camera* camera);
VIEWING_API int32_t viewing_orbit_angles(const viewing_camera* camera, float* distance, float* azimuth,
                                         float* elevation);

#ifdef __cplusplus
}
#endif

#endif
