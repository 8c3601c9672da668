#include "viewing/view_matrix.hpp"

#include <cmath>

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "formulas.hpp"

namespace viewing {
namespace {

// Whether the stored axis has length 1 to within kUnitLengthTolerance (false
// for NaN components).
bool IsUnit(const float* axis) {
    const double x = axis[0], y = axis[1], z = axis[2];
    return std::fabs(std::sqrt((x * x + y * y) + z * z) - 1) <= kUnitLengthTolerance;
}

// The class of a camera whose frame is matrix.
FrameDomain DomainOf(const Camera* camera, const ViewMatrix& matrix) {
    const Vector& from = camera->LookFrom;
    const Vector& at = camera->LookAt;
    if (from.x == at.x && from.y == at.y && from.z == at.z) return FrameDomain::SamePoint;

    // An infinite or NaN input, or an overflowing difference or length,
    // leaves no direction at all.
    const float* n = &matrix.m[6];
    if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2])) return FrameDomain::OutOfRange;

    // With a direction, U and V fail only near the vertical: a horizontal
    // part of N that vanished (V is 0/0), or whose length is a subnormal
    // with too few bits for a unit V.
    if (!IsUnit(&matrix.m[0]) || !IsUnit(&matrix.m[3])) return FrameDomain::Vertical;

    // What is left is a translation element beyond the float range.
    for (float e : matrix.m) {
        if (!std::isfinite(e)) return FrameDomain::OutOfRange;
    }
    return FrameDomain::Usable;
}

}  // namespace

void ComputeFrameSteps(const Camera* camera, FrameSteps* steps) {
    const ModelFpEnvironment environment;
    formulas::FrameStepsOf<Extended>(*camera, steps);
}

void ComputeViewMatrix(const Camera* camera, ViewMatrix* matrix) {
    const ModelFpEnvironment environment;
    FrameSteps steps;
    formulas::FrameStepsOf<Extended>(*camera, &steps);
    formulas::MatrixFromSteps(steps, matrix);
}

FrameDomain CheckFrameDomain(const Camera* camera) {
    ViewMatrix matrix;
    return ComputeFrame(camera, &matrix, nullptr);
}

FrameDomain ComputeFrame(const Camera* camera, ViewMatrix* matrix, FrameSteps* steps) {
    const ModelFpEnvironment environment;
    FrameSteps local;
    FrameSteps* const formed = steps != nullptr ? steps : &local;
    formulas::FrameStepsOf<Extended>(*camera, formed);
    formulas::MatrixFromSteps(*formed, matrix);
    return DomainOf(camera, *matrix);
}

namespace {

// Why up gives camera's frame (formed in steps, matrix) or does not.
UpDomain UpDomainOf(const Vector& up, const FrameSteps& steps, FrameDomain domain) {
    if (!std::isfinite(up.x) || !std::isfinite(up.y) || !std::isfinite(up.z)) return UpDomain::OutOfRange;
    const float length = formulas::Length<Extended>(up);
    if (length == 0) return UpDomain::Zero;
    if (!std::isfinite(length)) return UpDomain::OutOfRange;
    if (domain == FrameDomain::SamePoint || domain == FrameDomain::OutOfRange) return UpDomain::Usable;
    if (domain == FrameDomain::Vertical) return UpDomain::AlongView;
    // V = up - d N with d = up . N rounded to float: its error e along N
    // tilts V by e / |V| (none for an axis, whose d is a component of N).
    Vector u = up;
    formulas::Normalize<Extended>(&u);
    const Vector& n = steps.n;
    const Extended dot =
        (Extended(u.x) * Extended(n.x) + Extended(u.y) * Extended(n.y)) + Extended(u.z) * Extended(n.z);
    const double error = std::fabs(ToDouble(dot - Extended(steps.up_dot_n)));
    return error > 0x1p-12 * formulas::Length<Extended>(steps.v_projected) ? UpDomain::AlongView : UpDomain::Usable;
}

FrameDomain FrameWithUp(const Camera* camera, const Vector& up, ViewMatrix* matrix, FrameSteps* steps,
                        UpDomain* up_domain) {
    formulas::FrameStepsOf<Extended>(*camera, steps, up);
    formulas::MatrixFromSteps(*steps, matrix);
    const FrameDomain domain = DomainOf(camera, *matrix);
    *up_domain = UpDomainOf(up, *steps, domain);
    return domain == FrameDomain::Usable && *up_domain != UpDomain::Usable ? FrameDomain::Vertical : domain;
}

}  // namespace

FrameDomain ComputeFrameWithUp(const Camera* camera, const Vector* up, ViewMatrix* matrix, FrameSteps* steps) {
    const ModelFpEnvironment environment;
    const Vector given = *up;
    FrameSteps local;
    ViewMatrix formed;
    UpDomain up_domain;
    const FrameDomain domain = FrameWithUp(camera, given, &formed, steps != nullptr ? steps : &local, &up_domain);
    *matrix = formed;
    return domain;
}

UpDomain CheckUpVector(const Camera* camera, const Vector* up) {
    const ModelFpEnvironment environment;
    FrameSteps steps;
    ViewMatrix matrix;
    UpDomain up_domain;
    FrameWithUp(camera, *up, &matrix, &steps, &up_domain);
    return up_domain;
}

}  // namespace viewing
