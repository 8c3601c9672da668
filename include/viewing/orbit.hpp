#pragma once
// Cameras from angles, and the sine and cosine of degrees they use.
//
// Angles are in degrees. SinDegrees(x) and CosDegrees(x) are sin and cos of
// x pi/180 with the exact pi, correctly rounded to the nearest double (ties
// to even): the same bits on every platform, whatever its C library does.
// Each result is checked against a proved error bound, at up to 1024 bits,
// which decides the rounding unless the exact value lies within 2^-1000 of
// its size from a midpoint between two doubles; no double is known to come
// near that. So SinDegrees(30) is exactly 0.5, SinDegrees(90) and
// CosDegrees(0) exactly 1. A zero result has the sign of x for the sine
// (SinDegrees(-180) = -0, SinDegrees(180) = +0) and is +0 for the cosine
// (CosDegrees(90) = CosDegrees(-90) = +0). Infinities and NaN give the quiet
// NaN 0x7ff8000000000000.
//
// OrbitCamera places a camera at a distance from look_at in the direction
// the two angles give:
//   LookAt   = *look_at
//   LookFrom = LookAt + distance * (ce * sa, se, -(ce * ca))
// with ca, sa = CosDegrees, SinDegrees of the azimuth and ce, se of the
// elevation (the float angles widened to double), each component in the
// model's extended arithmetic: the doubles' product first, then times the
// distance, then the sum with (or the difference from) the LookAt
// component, rounded to a float once. Azimuth 0 and elevation 0 put the
// camera on the -z side of look_at, looking toward +z (N = (0, 0, 1));
// azimuth 90 on the +x side (N = (-1, 0, 0)); positive elevations above it.
// At elevation +-90 the camera is straight above or below look_at, where
// ComputeViewMatrix has no frame (FrameDomain::Vertical).

#include "viewing/export.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {

VIEWING_API double SinDegrees(double x);
VIEWING_API double CosDegrees(double x);

VIEWING_API void OrbitCamera(const Vector* look_at, const float* distance, const float* azimuth, const float* elevation,
                             Camera* camera);

// The elevation an orbit keeps within, either way: a degree short of the
// vertical, where OrbitCamera's camera has no frame.
inline constexpr float kOrbitLargestElevation = 89;

// The angles and distance an orbit around camera's Look At starts from, for
// a camera given by its two points: OrbitCamera's inverse, up to rounding.
// D = LookFrom - LookAt and |D| are the frame's own floats (the first two
// steps of ComputeFrameSteps), *distance = |D| exactly; in double,
// *azimuth = atan2(D.x, -D.z) and *elevation = atan2(D.y, hypot(D.x, D.z)),
// each times 180 / pi and rounded to float once (the azimuth within
// [-180, 180]), the elevation then held within +-kOrbitLargestElevation.
// Returns false, writing nothing, where |D| is zero, infinite or NaN.
//
// Not in the model's arithmetic: atan2 and hypot are the C library's (called
// in the model's environment, rounding to nearest), so the angles may differ
// in their last bit from one C library to another (the page compiles its own into its module,
// so every browser gets the same bits).
// OrbitCamera of the angles gives a Look From near the given one, not always
// its bits; where D lies along the x or the z axis the angles are whole
// degrees and it gives it back.
VIEWING_API bool OrbitAngles(const Camera* camera, float* distance, float* azimuth, float* elevation);

}  // namespace viewing
