#include "viewing/view_matrix.hpp"

#include <cmath>
#include <limits>

#include "viewing/extended.hpp"

namespace viewing {
namespace {

Vector Difference(const Camera* camera) {
    Vector d;
    d.x = ToFloat(Extended(camera->LookFrom.x) - Extended(camera->LookAt.x));
    d.y = ToFloat(Extended(camera->LookFrom.y) - Extended(camera->LookAt.y));
    d.z = ToFloat(Extended(camera->LookFrom.z) - Extended(camera->LookAt.z));
    return d;
}

// N = LookFrom - LookAt, normalized, as the frame's first steps form it: the
// domain check sees the same bits as the construction.
Vector NormalizedDifference(const Camera* camera) {
    Vector n = Difference(camera);
    Normalize(&n);
    return n;
}

// -(a . p) with plain products: the operands are not normalized.
float NegatedDot(const Vector& a, const Vector& p) {
    return ToFloat(-((Extended(a.x) * Extended(p.x) + Extended(a.y) * Extended(p.y)) +
                     Extended(a.z) * Extended(p.z)));
}

}  // namespace

void ComputeFrameSteps(const Camera* camera, FrameSteps* steps) {
    steps->difference = Difference(camera);
    // The length that Normalize divides by: the same function on the same vector.
    VectorLength(&steps->difference, &steps->length);
    Vector n = steps->difference;
    Normalize(&n);
    n.x = -n.x;  // flip so N points from LookFrom toward LookAt
    n.y = -n.y;
    n.z = -n.z;
    steps->n_normalized = n;

    Vector v{0.0f, 1.0f, 0.0f};  // start from WorldUp
    float d;
    DotProduct(&v, &n, &d);  // normalizes V (unchanged) and N once more
    steps->n = n;
    steps->up_dot_n = d;

    // Remove from V its component along N, one component at a time.
    v.x = ToFloat(Extended(v.x) - Extended(d) * Extended(n.x));
    v.y = ToFloat(Extended(v.y) - Extended(d) * Extended(n.y));
    v.z = ToFloat(Extended(v.z) - Extended(d) * Extended(n.z));
    steps->v_projected = v;
    Normalize(&v);
    steps->v = v;

    CrossProduct(&v, &n, &steps->u);  // U = V x N: right-handed, horizontal

    const Vector* rows[3] = {&steps->u, &steps->v, &steps->n};
    for (int r = 0; r < 3; ++r) steps->translation[r] = NegatedDot(*rows[r], camera->LookFrom);
}

void ComputeViewMatrix(const Camera* camera, ViewMatrix* matrix) {
    FrameSteps steps;
    ComputeFrameSteps(camera, &steps);
    const Vector* rows[3] = {&steps.u, &steps.v, &steps.n};
    for (int r = 0; r < 3; ++r) {
        matrix->m[3 * r + 0] = rows[r]->x;
        matrix->m[3 * r + 1] = rows[r]->y;
        matrix->m[3 * r + 2] = rows[r]->z;
        matrix->m[9 + r] = steps.translation[r];
    }
}

FrameDomain CheckFrameDomain(const Camera* camera) {
    const Vector& from = camera->LookFrom;
    const Vector& at = camera->LookAt;
    if (from.x == at.x && from.y == at.y && from.z == at.z) return FrameDomain::SamePoint;

    // A horizontal part of N that vanished, or that survived only in the
    // subnormal range, where its few significant bits make V (which is that
    // part, normalized) far from unit length.
    const Vector n = NormalizedDifference(camera);
    constexpr float kSmallestNormal = std::numeric_limits<float>::min();
    if (std::fabs(n.x) < kSmallestNormal && std::fabs(n.z) < kSmallestNormal && std::fabs(n.y) == 1.0f) {
        return FrameDomain::Vertical;
    }

    // Everything else that fails does so through the float range: an infinite
    // or NaN input, an overflowing difference or length, or a translation
    // element beyond it. Each leaves a non-finite element.
    ViewMatrix matrix;
    ComputeViewMatrix(camera, &matrix);
    for (float e : matrix.m) {
        if (!std::isfinite(e)) return FrameDomain::OutOfRange;
    }
    return FrameDomain::Usable;
}

}  // namespace viewing
