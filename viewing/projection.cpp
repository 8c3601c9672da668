#include "viewing/projection.hpp"

#include <cmath>
#include <limits>

#include "viewing/extended.hpp"
#include "viewing/tangent.hpp"

namespace viewing {
namespace {

// pi/180 as the double constant the model multiplies by.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// t = tan((fov / 2) * pi/180): halved and scaled in extended precision, then
// handed as a double to the correctly rounded tangent, which gives the same
// bits whatever the C library's tan would.
double HalfFovTangent(const float* fov) {
    const Extended radians = Extended(*fov) / Extended(2.0) * Extended(kRadiansPerDegree);
    return Tangent(ToDouble(radians));
}

// The integer division traps for these; there is no quotient to use.
bool HasQuotient(std::int32_t width, std::int32_t height) {
    return height != 0 && !(width == std::numeric_limits<std::int32_t>::min() && height == -1);
}

struct Scales {
    std::int32_t hw, hh;
    float kx, ky;
};

// The tangent is formed twice, once for each scale, as the model does; the
// batch calls this once per call.
Scales RasterScales(const float* fov, std::int32_t width, std::int32_t height) {
    Scales s;
    s.hw = width / 2;
    s.hh = height / 2;
    const float aspect = ToFloat(Extended(width / height));
    s.kx = ToFloat(Extended(s.hw) / Extended(HalfFovTangent(fov)));
    s.ky = ToFloat((Extended(s.hh) * Extended(aspect)) / Extended(HalfFovTangent(fov)));
    return s;
}

inline void Transform(const float* m, Vector* p) {
    const Extended x = Extended(p->x);
    const Extended y = Extended(p->y);
    const Extended z = Extended(p->z);
    p->x = ToFloat(((x * Extended(m[0]) + y * Extended(m[1])) + z * Extended(m[2])) + Extended(m[9]));
    p->y = ToFloat(((x * Extended(m[3]) + y * Extended(m[4])) + z * Extended(m[5])) + Extended(m[10]));
    p->z = ToFloat(((x * Extended(m[6]) + y * Extended(m[7])) + z * Extended(m[8])) + Extended(m[11]));
}

inline void Project(const float* m, const Scales& s, Vector* p, float* sx, float* sy) {
    Transform(m, p);
    const Extended z = Extended(p->z);
    *sx = ToFloat((Extended(s.kx) * Extended(p->x)) / z + Extended(s.hw));
    *sy = ToFloat(Extended(s.hh) - (Extended(s.ky) * Extended(p->y)) / z);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void TransformPoint(const ViewMatrix* matrix, Vector* p) { Transform(matrix->m, p); }

void ProjectPoint(const ViewMatrix* matrix, Vector* p, float* sx, float* sy, const float* fov,
                  std::int32_t width, std::int32_t height) {
    if (!HasQuotient(width, height)) {
        Transform(matrix->m, p);
        *sx = kNaN;
        *sy = kNaN;
        return;
    }
    Project(matrix->m, RasterScales(fov, width, height), p, sx, sy);
}

void ProjectionScales(const float* fov, std::int32_t width, std::int32_t height, float* kx, float* ky) {
    if (!HasQuotient(width, height)) {
        *kx = kNaN;
        *ky = kNaN;
        return;
    }
    const Scales s = RasterScales(fov, width, height);
    *kx = s.kx;
    *ky = s.ky;
}

void TransformPoints(const ViewMatrix* matrix, Vector* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Transform(matrix->m, &points[i]);
}

void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count,
                   const float* fov, std::int32_t width, std::int32_t height) {
    if (!HasQuotient(width, height)) {
        for (std::size_t i = 0; i < count; ++i) {
            Transform(matrix->m, &points[i]);
            sx[i] = kNaN;
            sy[i] = kNaN;
        }
        return;
    }
    const Scales s = RasterScales(fov, width, height);
    for (std::size_t i = 0; i < count; ++i) Project(matrix->m, s, &points[i], &sx[i], &sy[i]);
}

}  // namespace viewing
