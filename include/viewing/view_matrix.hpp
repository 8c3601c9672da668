#pragma once
// The camera and its viewing frame.
//
// Conventions of a built matrix:
// - N is the unit vector from LookFrom toward LookAt (the viewing direction).
// - V is up: WorldUp (0, 1, 0) with its component along N removed, normalized.
// - U = V x N is right and horizontal (U.y is zero, or its rounding: -0 or a
//   tiny number). For N = (0, 0, 1), V = (0, 1, 0) this gives U = (1, 0, 0):
//   x right, y up, z away from the viewer.
// - The translation (elements 9 to 11) is -(U.LookFrom, V.LookFrom, N.LookFrom),
//   so the matrix maps LookFrom to the origin.

#include <cstddef>
#include <type_traits>

#include "viewing/export.hpp"
#include "viewing/vector.hpp"

namespace viewing {

struct Camera {
    Vector LookFrom;  // the eye point, world coordinates
    Vector LookAt;    // the target point, world coordinates
};
static_assert(sizeof(Camera) == 6 * sizeof(float));
static_assert(std::is_standard_layout_v<Camera> && std::is_trivial_v<Camera>);

// Twelve contiguous floats: U.x U.y U.z, V.x V.y V.z, N.x N.y N.z, then the
// translation along U, V and N. As a 3x4 affine matrix its rows are
// (U | m[9]), (V | m[10]), (N | m[11]).
struct ViewMatrix {
    float m[12];
};
static_assert(sizeof(ViewMatrix) == 48);
static_assert(std::is_standard_layout_v<ViewMatrix> && std::is_trivial_v<ViewMatrix>);

// Writes all twelve elements of the frame of camera. Checks nothing: outside
// the domain that CheckFrameDomain describes the result holds NaNs.
//
// Close to vertical the frame degrades gracefully but not perfectly: once N.y
// has rounded to +-1 (while N.x or N.z is still nonzero), V.y comes out as
// exactly 0, and V is perpendicular to N only to within about the horizontal
// part of N. For LookFrom (0, 0, 0), LookAt (1e-4, 1, 0), V.N is about -1e-4.
VIEWING_API void ComputeViewMatrix(const Camera* camera, ViewMatrix* matrix);

// How far from 1 the length of a usable U or V may be, |U| and |V| taken in
// double from the stored floats. A normalization leaves a vector unit to
// within its two float roundings, 2^-23; the tolerance is eight times that.
// Near the vertical, V is the horizontal part of N, normalized: where
// that part's length is a float subnormal its few significant bits leave V
// off unit length by up to a half (2^-k for k bits), and beyond the
// tolerance once fewer than about 20 bits are left.
inline constexpr double kUnitLengthTolerance = 0x1p-20;

// Why a camera does or does not yield a frame.
enum class FrameDomain {
    Usable,      // all twelve elements finite; U and V of unit length to
                 // within kUnitLengthTolerance, N (normalized twice) to
                 // within 2^-22, whatever the size of their components
    SamePoint,   // LookFrom equals LookAt: there is no viewing direction
    Vertical,    // N is finite, but U or V is zero, NaN or not of unit
                 // length to within kUnitLengthTolerance: no up vector. N is
                 // (0, +-1, 0), or its horizontal part is subnormal in both
                 // directions (a horizontal difference below 1.2e-38 of the
                 // vertical one) and so small that V keeps too few
                 // significant bits (from about 1e-39 down)
    OutOfRange,  // the float range overflows somewhere in the frame: an
                 // infinite or NaN coordinate, a difference or length beyond
                 // about 3.4e38, or a translation element that overflows
};

// Classifies camera without changing it. ComputeViewMatrix gives a usable
// frame exactly when this returns FrameDomain::Usable.
VIEWING_API FrameDomain CheckFrameDomain(const Camera* camera);

inline bool YieldsFrame(const Camera* camera) { return CheckFrameDomain(camera) == FrameDomain::Usable; }

// The intermediate floats of the frame, in the order it is formed. A matrix
// built by ComputeViewMatrix is rows u, v, n and translation, bit for bit:
// both come from one computation.
struct FrameSteps {
    Vector difference;     // LookFrom - LookAt
    float length;          // |difference|, the divisor of its normalization
    Vector n_normalized;   // -(difference / length)
    Vector n;              // N: n_normalized normalized again by the dot product
    float up_dot_n;        // WorldUp . N
    Vector v_projected;    // WorldUp - (WorldUp . N) N
    Vector v;              // V: v_projected normalized
    Vector u;              // U = V x N, normalized
    float translation[3];  // -(U . LookFrom), -(V . LookFrom), -(N . LookFrom)
};

// Fills steps for camera. Checks nothing, as ComputeViewMatrix.
VIEWING_API void ComputeFrameSteps(const Camera* camera, FrameSteps* steps);

// The whole of the above in one pass: writes the frame of camera into matrix
// (as ComputeViewMatrix does) and, where steps is not null, its steps (as
// ComputeFrameSteps does), and returns what CheckFrameDomain returns. The
// matrix is written whatever the class; only a Usable one is a frame.
VIEWING_API FrameDomain ComputeFrame(const Camera* camera, ViewMatrix* matrix, FrameSteps* steps);

// A frame for any up vector: the steps above with V = up at step 1 instead
// of WorldUp, so that the dot product normalizes up as it does N. For up
// (0, 1, 0) this is ComputeFrame, class, matrix and steps bit for bit (the
// steps' up_dot_n and v_projected then hold up . N and up - (up . N) N).
// Where up gives no frame the class is Vertical (no up direction), and
// CheckUpVector says why.
enum class UpDomain {
    Usable,
    Zero,        // up is the zero vector
    OutOfRange,  // a component of up is not finite, or its length overflows
    AlongView,   // up is along N, or so close to it that the rounding of up . N
                 // tilts V from perpendicular to N by more than 2^-12
};
VIEWING_API FrameDomain ComputeFrameWithUp(const Camera* camera, const Vector* up, ViewMatrix* matrix,
                                           FrameSteps* steps);
// Classifies up for camera without changing either. A camera without a
// viewing direction (SamePoint, OutOfRange) leaves only Zero and OutOfRange
// to find.
VIEWING_API UpDomain CheckUpVector(const Camera* camera, const Vector* up);

}  // namespace viewing
