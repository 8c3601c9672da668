#include "viewing/projection.hpp"

#include <cmath>
#include <limits>
#include <type_traits>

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

// The matrix and the scales as the formulas read them: each float widened
// where it is used or, in the batch with the software form, once per call.
// Both give the same values; the hardware form reads a float operand from
// memory as cheaply as it would a widened one.
struct FloatConstants {
    const float* m;
    const Scales* s;
    Extended M(int i) const { return Extended(m[i]); }
    Extended Kx() const { return Extended(s->kx); }
    Extended Ky() const { return Extended(s->ky); }
    Extended Hw() const { return Extended(s->hw); }
    Extended Hh() const { return Extended(s->hh); }
};
struct WideConstants {
    Extended m[12];
    Extended kx, ky, hw, hh;
    WideConstants(const float* f, const Scales* s) {
        for (int i = 0; i < 12; ++i) m[i] = Extended(f[i]);
        if (s != nullptr) {
            kx = Extended(s->kx);
            ky = Extended(s->ky);
            hw = Extended(s->hw);
            hh = Extended(s->hh);
        }
    }
    Extended M(int i) const { return m[i]; }
    Extended Kx() const { return kx; }
    Extended Ky() const { return ky; }
    Extended Hw() const { return hw; }
    Extended Hh() const { return hh; }
};
using BatchConstants = std::conditional_t<std::is_same_v<Extended, SoftExtended>, WideConstants, FloatConstants>;

template <typename C>
inline void Transform(const C& c, Vector* p) {
    const Extended x = Extended(p->x);
    const Extended y = Extended(p->y);
    const Extended z = Extended(p->z);
    p->x = ToFloat(((x * c.M(0) + y * c.M(1)) + z * c.M(2)) + c.M(9));
    p->y = ToFloat(((x * c.M(3) + y * c.M(4)) + z * c.M(5)) + c.M(10));
    p->z = ToFloat(((x * c.M(6) + y * c.M(7)) + z * c.M(8)) + c.M(11));
}

template <typename C>
inline void Project(const C& c, Vector* p, float* sx, float* sy) {
    Transform(c, p);
    const Extended z = Extended(p->z);
    *sx = ToFloat((c.Kx() * Extended(p->x)) / z + c.Hw());
    *sy = ToFloat(c.Hh() - (c.Ky() * Extended(p->y)) / z);
}

// The batch with the software form goes kLanes points at a time, one step
// of the formulas for all of them before the next: a point's steps form
// chains, each waiting for the one before, and the other points' steps are
// independent work meanwhile. Every point still goes through exactly the
// operations of Transform and Project, in their order.
constexpr std::size_t kLanes = 8;
constexpr bool kInLanes = std::is_same_v<Extended, SoftExtended>;

// One point's values between the steps: its coordinates, widened (x and y
// hold the two quotients once the sums are formed), the sum being formed,
// the transformed coordinates.
struct Lane {
    Extended x, y, z, t;
    float v[3];
};

template <typename C>
inline void TransformLanes(const C& c, Vector* p, Lane (&lanes)[kLanes]) {
    for (std::size_t k = 0; k < kLanes; ++k) {
        lanes[k].x = Extended(p[k].x);
        lanes[k].y = Extended(p[k].y);
        lanes[k].z = Extended(p[k].z);
    }
    for (int r = 0; r < 3; ++r) {
        const Extended m0 = c.M(3 * r), m1 = c.M(3 * r + 1), m2 = c.M(3 * r + 2), m9 = c.M(9 + r);
        for (Lane& l : lanes) l.t = l.x * m0 + l.y * m1;
        for (Lane& l : lanes) l.t = l.t + l.z * m2;
        for (Lane& l : lanes) l.v[r] = ToFloat(l.t + m9);
    }
    for (std::size_t k = 0; k < kLanes; ++k) p[k] = {lanes[k].v[0], lanes[k].v[1], lanes[k].v[2]};
}

template <typename C>
inline void TransformLanes(const C& c, Vector* p) {
    Lane lanes[kLanes];
    TransformLanes(c, p, lanes);
}

template <typename C>
inline void ProjectLanes(const C& c, Vector* p, float* sx, float* sy) {
    Lane lanes[kLanes];
    TransformLanes(c, p, lanes);
    const Extended kx = c.Kx(), ky = c.Ky(), hw = c.Hw(), hh = c.Hh();
    for (Lane& l : lanes) {
        const Extended z = Extended(l.v[2]);
        l.x = (kx * Extended(l.v[0])) / z;
        l.y = (ky * Extended(l.v[1])) / z;
    }
    for (std::size_t k = 0; k < kLanes; ++k) {
        sx[k] = ToFloat(lanes[k].x + hw);
        sy[k] = ToFloat(hh - lanes[k].y);
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void TransformPoint(const ViewMatrix* matrix, Vector* p) { Transform(FloatConstants{matrix->m, nullptr}, p); }

void ProjectPoint(const ViewMatrix* matrix, Vector* p, float* sx, float* sy, const float* fov,
                  std::int32_t width, std::int32_t height) {
    if (!HasQuotient(width, height)) {
        Transform(FloatConstants{matrix->m, nullptr}, p);
        *sx = kNaN;
        *sy = kNaN;
        return;
    }
    const Scales s = RasterScales(fov, width, height);
    Project(FloatConstants{matrix->m, &s}, p, sx, sy);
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
    const BatchConstants c{matrix->m, nullptr};
    std::size_t i = 0;
    if constexpr (kInLanes) {
        for (; count - i >= kLanes; i += kLanes) TransformLanes(c, &points[i]);
    }
    for (; i < count; ++i) Transform(c, &points[i]);
}

void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count,
                   const float* fov, std::int32_t width, std::int32_t height) {
    if (!HasQuotient(width, height)) {
        const BatchConstants c{matrix->m, nullptr};
        for (std::size_t i = 0; i < count; ++i) {
            Transform(c, &points[i]);
            sx[i] = kNaN;
            sy[i] = kNaN;
        }
        return;
    }
    const Scales s = RasterScales(fov, width, height);
    const BatchConstants c{matrix->m, &s};
    std::size_t i = 0;
    if constexpr (kInLanes) {
        for (; count - i >= kLanes; i += kLanes) ProjectLanes(c, &points[i], &sx[i], &sy[i]);
    }
    for (; i < count; ++i) Project(c, &points[i], &sx[i], &sy[i]);
}

}  // namespace viewing
