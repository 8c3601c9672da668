#include "viewing/view_matrix.hpp"

#include <cmath>

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"

namespace viewing {
namespace {

// N = LookFrom - LookAt, normalized: the first steps of the frame, shared by
// the construction and the domain check so that both see the same bits.
Vector NormalizedDifference(const Camera* camera) {
    Vector n;
    n.x = ToFloat(Extended(camera->LookFrom.x) - Extended(camera->LookAt.x));
    n.y = ToFloat(Extended(camera->LookFrom.y) - Extended(camera->LookAt.y));
    n.z = ToFloat(Extended(camera->LookFrom.z) - Extended(camera->LookAt.z));
    Normalize(&n);
    return n;
}

// Whether the stored axis has length 1 to within kUnitLengthTolerance (false
// for NaN components).
bool IsUnit(const float* axis) {
    const double x = axis[0], y = axis[1], z = axis[2];
    return std::fabs(std::sqrt((x * x + y * y) + z * z) - 1) <= kUnitLengthTolerance;
}

// -(a . p) with plain products: the operands are not normalized.
float NegatedDot(const Vector& a, const Vector& p) {
    return ToFloat(-((Extended(a.x) * Extended(p.x) + Extended(a.y) * Extended(p.y)) +
                     Extended(a.z) * Extended(p.z)));
}

}  // namespace

void ComputeViewMatrix(const Camera* camera, ViewMatrix* matrix) {
    const ModelFpEnvironment environment;
    Vector v{0.0f, 1.0f, 0.0f};  // start from WorldUp
    Vector n = NormalizedDifference(camera);
    n.x = -n.x;  // flip so N points from LookFrom toward LookAt
    n.y = -n.y;
    n.z = -n.z;

    float d;
    DotProduct(&v, &n, &d);  // normalizes V (unchanged) and N once more

    // Remove from V its component along N, one component at a time.
    v.x = ToFloat(Extended(v.x) - Extended(d) * Extended(n.x));
    v.y = ToFloat(Extended(v.y) - Extended(d) * Extended(n.y));
    v.z = ToFloat(Extended(v.z) - Extended(d) * Extended(n.z));
    Normalize(&v);

    Vector u;
    CrossProduct(&v, &n, &u);  // U = V x N: right-handed, horizontal

    const Vector rows[3] = {u, v, n};
    for (int r = 0; r < 3; ++r) {
        matrix->m[3 * r + 0] = rows[r].x;
        matrix->m[3 * r + 1] = rows[r].y;
        matrix->m[3 * r + 2] = rows[r].z;
        matrix->m[9 + r] = NegatedDot(rows[r], camera->LookFrom);
    }
}

FrameDomain CheckFrameDomain(const Camera* camera) {
    const ModelFpEnvironment environment;
    const Vector& from = camera->LookFrom;
    const Vector& at = camera->LookAt;
    if (from.x == at.x && from.y == at.y && from.z == at.z) return FrameDomain::SamePoint;

    ViewMatrix matrix;
    ComputeViewMatrix(camera, &matrix);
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

}  // namespace viewing
