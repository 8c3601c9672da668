#include "viewing/orbit.hpp"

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

}  // namespace viewing
