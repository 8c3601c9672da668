/*
 * Converts an orbit position in degrees around a target into a camera's LookFrom and LookAt, and
 * recovers distance and angles from a camera. Functions here first set up a ModelFpEnvironment,
 * which the InModelEnvironment helpers they call rely on.
 */
#include "viewing/orbit.hpp"

#include <cmath>

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "degrees/degrees.hpp"
#include "formulas.hpp"

namespace viewing {

double SinDegrees(double x) {
    const ModelFpEnvironment environment(x);
    return SinDegreesInModelEnvironment(x);
}

double CosDegrees(double x) {
    const ModelFpEnvironment environment(x);
    return CosDegreesInModelEnvironment(x);
}

void OrbitCamera(const Vector* look_at, const float* distance, const float* azimuth, const float* elevation,
                 Camera* camera) {
    const ModelFpEnvironment environment;
    // Copied first, so look_at may point into *camera: storing LookFrom cannot change what LookAt
    // receives.
    const Vector at = *look_at;
    const double a = *azimuth;
    const double e = *elevation;
    const double ca = CosDegreesInModelEnvironment(a);
    const double sa = SinDegreesInModelEnvironment(a);
    const double ce = CosDegreesInModelEnvironment(e);
    const double se = SinDegreesInModelEnvironment(e);
    camera->LookFrom = formulas::OrbitLookFrom<Extended>(at, *distance, ca, sa, ce, se);
    camera->LookAt = at;
}

bool OrbitAngles(const Camera* camera, float* distance, float* azimuth, float* elevation) {
    const ModelFpEnvironment environment;
    FrameSteps steps;
    ComputeFrameSteps(camera, &steps);
    const Vector& d = steps.difference;
    // The negated test also rejects a NaN length; on false the three outputs stay untouched.
    if (!(steps.length > 0) || !std::isfinite(steps.length)) return false;
    constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;
    // A difference of (0, 0, -1) gives azimuth 0, and (1, 0, 0) gives 90.
    const double a = std::atan2(double(d.x), -double(d.z)) * kDegreesPerRadian;
    // hypot is never negative, so this lies within -90 to 90 before the clamp below.
    const double e = std::atan2(double(d.y), std::hypot(double(d.x), double(d.z))) * kDegreesPerRadian;
    *distance = steps.length;
    *azimuth = static_cast<float>(a);
    *elevation = std::fmin(kOrbitLargestElevation, std::fmax(-kOrbitLargestElevation, static_cast<float>(e)));
    return true;
}

}  // namespace viewing
