#include "viewing/projection.hpp"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "tangent/tangent.hpp"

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

// The model forms the tangent in each scale's formula; both give the same
// double, so it is formed once here. The batch calls this once per call.
Scales RasterScales(const float* fov, std::int32_t width, std::int32_t height) {
    Scales s;
    s.hw = width / 2;
    s.hh = height / 2;
    const float aspect = ToFloat(Extended(width / height));
    const Extended t = Extended(HalfFovTangent(fov));
    s.kx = ToFloat(Extended(s.hw) / t);
    s.ky = ToFloat((Extended(s.hh) * Extended(aspect)) / t);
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

// The batch with the software form screens each float it stores: it first
// forms the value in double, where the hardware is fast, with a bound on how
// far that evaluation can lie from the extended one. Where no float rounding
// boundary lies within the bound, both round to the same float; only where
// one does (about once in 10^6 values or less, more under heavy
// cancellation) the software form runs the formula itself. Either way the bits are the model's.
//
// The bound: every product of two floats is exact in double (48 significant
// bits), no value here leaves the normal double range, and each of at most
// three rounded sums or quotients errs by at most 2^-53 (double) and 2^-64
// (extended) of the sum of the operands' magnitudes, so the two evaluations
// differ by less than 3 (2^-53 + 2^-64) = 1.51 2^-52 of that size (the
// screen's quotient goes through a reciprocal, three roundings against the
// model's two: 1.51 2^-52 too); the constant below has margin for the
// rounding of the bound itself. It needs double operations rounded to
// double, as the tangent does.
constexpr bool kScreened = std::is_same_v<Extended, SoftExtended>;
constexpr double kBoundPerSize = 0x1.9p-52;
static_assert(!kScreened || FLT_EVAL_METHOD == 0,
              "the screen needs double operations rounded to double (on i386: -msse2 -mfpmath=sse)");

// The float that every real within bound of v rounds to, if they all round
// to one. Rounding is monotonic, so the ends of the interval decide; they are
// taken twice the bound away, which more than covers their own rounding. A
// zero of either sign, a subnormal or an infinity all compare by their bits;
// a NaN is left to the software form, whose NaN the batch must give too.
inline bool ScreenToFloat(double v, double bound, float* out) {
    const float low = static_cast<float>(v - 2 * bound);
    const float high = static_cast<float>(v + 2 * bound);
    if (!(low == high) || std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high)) return false;
    *out = low;
    return true;
}

// The matrix in double, for the screen, beside the extended constants, and
// each row's bound per unit of the largest coordinate: the sum of the
// products' magnitudes is at most that coordinate times the row's.
struct DoubleConstants {
    double m[12];
    double row_bound[3], shift_bound[3];
    double kx, ky, hw, hh;
    DoubleConstants(const float* f, const Scales* s) {
        for (int i = 0; i < 12; ++i) m[i] = f[i];
        for (int r = 0; r < 3; ++r) {
            row_bound[r] = kBoundPerSize * ((std::fabs(m[3 * r]) + std::fabs(m[3 * r + 1])) + std::fabs(m[3 * r + 2]));
            shift_bound[r] = kBoundPerSize * std::fabs(m[9 + r]);
        }
        if (s != nullptr) {
            kx = s->kx;
            ky = s->ky;
            hw = s->hw;
            hh = s->hh;
        }
    }
};

// One row of the transform: ((x m0 + y m1) + z m2) + m9.
template <typename C>
inline float Row(const C& c, int r, Extended x, Extended y, Extended z) {
    return ToFloat(((x * c.M(3 * r) + y * c.M(3 * r + 1)) + z * c.M(3 * r + 2)) + c.M(9 + r));
}

// The software form where the screen leaves the rounding open: out of line,
// so that the screened loop stays small.
template <typename C>
[[gnu::noinline]] float SlowRow(const C& c, int r, const float* in) {
    return Row(c, r, Extended(in[0]), Extended(in[1]), Extended(in[2]));
}
template <typename C>
[[gnu::noinline]] float SlowSx(const C& c, float x, float z) {
    return ToFloat((c.Kx() * Extended(x)) / Extended(z) + c.Hw());
}
template <typename C>
[[gnu::noinline]] float SlowSy(const C& c, float y, float z) {
    return ToFloat(c.Hh() - (c.Ky() * Extended(y)) / Extended(z));
}

template <typename C>
inline void ScreenedTransform(const C& c, const DoubleConstants& d, Vector* p) {
    const float in[3] = {p->x, p->y, p->z};
    // A NaN coordinate drops out of the largest, but makes v NaN.
    const double largest =
        std::fmax(std::fmax(std::fabs(double(in[0])), std::fabs(double(in[1]))), std::fabs(double(in[2])));
    float out[3];
    for (int r = 0; r < 3; ++r) {
        const double* m = &d.m[3 * r];
        const double p0 = in[0] * m[0], p1 = in[1] * m[1], p2 = in[2] * m[2];
        const double v = ((p0 + p1) + p2) + d.m[9 + r];
        if (!ScreenToFloat(v, largest * d.row_bound[r] + d.shift_bound[r], &out[r])) [[unlikely]] {
            out[r] = SlowRow(c, r, in);
        }
    }
    *p = {out[0], out[1], out[2]};
}

template <typename C>
inline void ScreenedProject(const C& c, const DoubleConstants& d, Vector* p, float* sx, float* sy) {
    ScreenedTransform(c, d, p);
    // One reciprocal for both quotients: a third rounding in each, which
    // the bound allows for.
    const double x = p->x, y = p->y, reciprocal = 1 / double(p->z);
    const double qx = (d.kx * x) * reciprocal;  // the product is exact
    if (!ScreenToFloat(qx + d.hw, kBoundPerSize * (std::fabs(qx) + std::fabs(d.hw)), sx)) [[unlikely]] {
        *sx = SlowSx(c, p->x, p->z);
    }
    const double qy = (d.ky * y) * reciprocal;
    if (!ScreenToFloat(d.hh - qy, kBoundPerSize * (std::fabs(d.hh) + std::fabs(qy)), sy)) [[unlikely]] {
        *sy = SlowSy(c, p->y, p->z);
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void TransformPoint(const ViewMatrix* matrix, Vector* p) {
    const ModelFpEnvironment environment;
    Transform(FloatConstants{matrix->m, nullptr}, p);
}

void ProjectPoint(const ViewMatrix* matrix, Vector* p, float* sx, float* sy, const float* fov,
                  std::int32_t width, std::int32_t height) {
    const ModelFpEnvironment environment;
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
    const ModelFpEnvironment environment;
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
    const ModelFpEnvironment environment;
    const BatchConstants c{matrix->m, nullptr};
    if constexpr (kScreened) {
        const DoubleConstants d(matrix->m, nullptr);
        for (std::size_t i = 0; i < count; ++i) ScreenedTransform(c, d, &points[i]);
    } else {
        for (std::size_t i = 0; i < count; ++i) Transform(c, &points[i]);
    }
}

void ProjectPoints(const ViewMatrix* matrix, Vector* points, float* sx, float* sy, std::size_t count,
                   const float* fov, std::int32_t width, std::int32_t height) {
    const ModelFpEnvironment environment;
    if (!HasQuotient(width, height)) {
        TransformPoints(matrix, points, count);
        for (std::size_t i = 0; i < count; ++i) {
            sx[i] = kNaN;
            sy[i] = kNaN;
        }
        return;
    }
    const Scales s = RasterScales(fov, width, height);
    const BatchConstants c{matrix->m, &s};
    if constexpr (kScreened) {
        const DoubleConstants d(matrix->m, &s);
        for (std::size_t i = 0; i < count; ++i) ScreenedProject(c, d, &points[i], &sx[i], &sy[i]);
    } else {
        for (std::size_t i = 0; i < count; ++i) Project(c, &points[i], &sx[i], &sy[i]);
    }
}

}  // namespace viewing
