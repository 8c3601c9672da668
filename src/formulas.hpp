#pragma once
// The formulas of the vector operations, the frame, the transform, the
// projection, the ray back from the raster and the orbit, each written once
// as a template over its arithmetic T: the model's extended type, and the
// generator's double and quad oracles. Each operation is one rounding of T,
// in this order; each stored value is rounded once to float.
//
// T is constructible from float, double and std::int32_t (exactly) and has
// + - * /, and SquareRoot<T> gives its root of a double.

#include <cstdint>

#include "arithmetic/extended.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::formulas {

// T's square root of a double, rounded once to T (the extended type's is
// SqrtOfDouble). A T without std::sqrt specializes it.
template <typename T>
struct SquareRoot {
    static T OfDouble(double d) { return extended_detail::SqrtOfDoubleIn<T>(d); }
};

// |v|: the sum of the squares rounded to double, its root in T, then to
// float.
template <typename T>
float Length(const Vector& v) {
    const T x = T(v.x), y = T(v.y), z = T(v.z);
    const T s = (x * x + y * y) + z * z;
    return static_cast<float>(SquareRoot<T>::OfDouble(static_cast<double>(s)));
}

// The divisor is the stored float length, not the root in T; Opaque keeps the
// extended quotients x87 divisions, whose NaN the software type gives.
template <typename T>
void Normalize(Vector* v) {
    const T l = Opaque(T(Length<T>(*v)));
    v->x = static_cast<float>(T(v->x) / l);
    v->y = static_cast<float>(T(v->y) / l);
    v->z = static_cast<float>(T(v->z) / l);
}

// a . b of a and b normalized in place first.
template <typename T>
float Dot(Vector* a, Vector* b) {
    Normalize<T>(a);
    Normalize<T>(b);
    return static_cast<float>((T(a->x) * T(b->x) + T(a->y) * T(b->y)) + T(a->z) * T(b->z));
}

// a x b, normalized.
template <typename T>
Vector Cross(const Vector& a, const Vector& b) {
    Vector c;
    c.x = static_cast<float>(T(a.y) * T(b.z) - T(a.z) * T(b.y));
    c.y = static_cast<float>(T(a.z) * T(b.x) - T(a.x) * T(b.z));
    c.z = static_cast<float>(T(a.x) * T(b.y) - T(a.y) * T(b.x));
    Normalize<T>(&c);
    return c;
}

// -(a . p) with plain products: the operands are not normalized.
template <typename T>
float NegatedDot(const Vector& a, const Vector& p) {
    return static_cast<float>(-((T(a.x) * T(p.x) + T(a.y) * T(p.y)) + T(a.z) * T(p.z)));
}

// The frame of camera, step by step. Opaque keeps each difference
// LookFrom - LookAt an x87 subtraction, which compilers would otherwise
// narrow to a float one (the same value, but the other rule for which of
// two NaNs survives).
template <typename T>
void FrameStepsOf(const Camera& camera, FrameSteps* steps) {
    steps->difference = {static_cast<float>(Opaque(T(camera.LookFrom.x)) - T(camera.LookAt.x)),
                         static_cast<float>(Opaque(T(camera.LookFrom.y)) - T(camera.LookAt.y)),
                         static_cast<float>(Opaque(T(camera.LookFrom.z)) - T(camera.LookAt.z))};
    // The length that Normalize divides by: the same function on the same vector.
    steps->length = Length<T>(steps->difference);
    Vector n = steps->difference;
    Normalize<T>(&n);
    n.x = -n.x;  // flip so N points from LookFrom toward LookAt
    n.y = -n.y;
    n.z = -n.z;
    steps->n_normalized = n;

    Vector v{0.0f, 1.0f, 0.0f};      // start from WorldUp
    const float d = Dot<T>(&v, &n);  // normalizes V (unchanged) and N once more
    steps->n = n;
    steps->up_dot_n = d;

    // Remove from V its component along N, one component at a time.
    v.x = static_cast<float>(T(v.x) - T(d) * T(n.x));
    v.y = static_cast<float>(T(v.y) - T(d) * T(n.y));
    v.z = static_cast<float>(T(v.z) - T(d) * T(n.z));
    steps->v_projected = v;
    Normalize<T>(&v);
    steps->v = v;

    steps->u = Cross<T>(v, n);  // U = V x N: right-handed, horizontal

    const Vector* rows[3] = {&steps->u, &steps->v, &steps->n};
    for (int r = 0; r < 3; ++r) steps->translation[r] = NegatedDot<T>(*rows[r], camera.LookFrom);
}

// The view matrix of the steps: U, V, N as its rows, then the translation.
inline void MatrixFromSteps(const FrameSteps& steps, ViewMatrix* matrix) {
    const Vector* rows[3] = {&steps.u, &steps.v, &steps.n};
    for (int r = 0; r < 3; ++r) {
        matrix->m[3 * r + 0] = rows[r]->x;
        matrix->m[3 * r + 1] = rows[r]->y;
        matrix->m[3 * r + 2] = rows[r]->z;
        matrix->m[9 + r] = steps.translation[r];
    }
}

// pi/180 as the double constant the model multiplies by.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

// One row of the view transform: ((x m0 + y m1) + z m2) + m9.
template <typename T>
T Row(T x, T y, T z, T m0, T m1, T m2, T m9) {
    return ((x * m0 + y * m1) + z * m2) + m9;
}

// The quotient of a screen coordinate: (kx x) / z, or (ky y) / z. It stays
// unrounded for the sum that follows.
template <typename T>
T ScreenQuotient(T k, T c, T z) {
    return (k * c) / z;
}

// The screen coordinates from the quotients: sx = qx + hw and sy = hh - qy.
template <typename T>
T ScreenX(T qx, T hw) {
    return qx + hw;
}
template <typename T>
T ScreenY(T hh, T qy) {
    return hh - qy;
}

// The argument of the half-field tangent: (fov / 2) * pi/180, rounded to
// double for the tangent.
template <typename T>
double HalfFovArgument(float fov) {
    return static_cast<double>(T(fov) / T(2.0) * T(kRadiansPerDegree));
}

// A half of the raster, in integer division truncating toward zero.
inline std::int32_t Half(std::int32_t size) { return size / 2; }

// The integer quotient width / height as a float: 320 x 200 gives 1.
template <typename T>
float AspectOf(std::int32_t width, std::int32_t height) {
    return static_cast<float>(T(width / height));
}

// The raster scales from the halves, the aspect quotient and the tangent t:
// kx = hw / t, ky = (hh * aspect) / t.
struct RasterScales {
    std::int32_t hw, hh;
    float kx, ky;
};
template <typename T>
RasterScales ScalesFrom(std::int32_t hw, std::int32_t hh, float aspect, double t) {
    RasterScales s;
    s.hw = hw;
    s.hh = hh;
    s.kx = static_cast<float>(T(hw) / T(t));
    s.ky = static_cast<float>((T(hh) * T(aspect)) / T(t));
    return s;
}
template <typename T>
RasterScales ScalesOf(std::int32_t width, std::int32_t height, double t) {
    return ScalesFrom<T>(Half(width), Half(height), AspectOf<T>(width, height), t);
}

// The whole transform of a point by the twelve floats of a view matrix, each
// row rounded once to float.
template <typename T>
Vector Transformed(const float* m, Vector p) {
    const T x = T(p.x), y = T(p.y), z = T(p.z);
    return {static_cast<float>(Row(x, y, z, T(m[0]), T(m[1]), T(m[2]), T(m[9]))),
            static_cast<float>(Row(x, y, z, T(m[3]), T(m[4]), T(m[5]), T(m[10]))),
            static_cast<float>(Row(x, y, z, T(m[6]), T(m[7]), T(m[8]), T(m[11])))};
}

// The screen position of a view point, each coordinate rounded once to
// float, with the unrounded quotients it is formed from.
template <typename T>
struct ScreenPoint {
    T qx, qy;
    float sx, sy;
};
template <typename T>
ScreenPoint<T> ScreenOf(const RasterScales& s, Vector view) {
    ScreenPoint<T> r;
    r.qx = ScreenQuotient(T(s.kx), T(view.x), T(view.z));
    r.sx = static_cast<float>(ScreenX(r.qx, T(s.hw)));
    r.qy = ScreenQuotient(T(s.ky), T(view.y), T(view.z));
    r.sy = static_cast<float>(ScreenY(T(s.hh), r.qy));
    return r;
}

// The view direction (dx, dy, 1) of a raster position, ScreenX and ScreenY
// undone at depth 1: dx = (sx - hw) / kx and dy = (hh - sy) / ky.
template <typename T>
T ViewDX(T sx, T hw, T kx) {
    return (sx - hw) / kx;
}
template <typename T>
T ViewDY(T hh, T sy, T ky) {
    return (hh - sy) / ky;
}

// One world component of a view direction through the frame's transpose:
// (dx a + dy b) + c, with a, b, c that component of U, V and N.
template <typename T>
T RayWorldComponent(T dx, T dy, T a, T b, T c) {
    return (dx * a + dy * b) + c;
}

// The world direction of the ray from LookFrom through the raster position
// (sx, sy): dx and dy each rounded to float, then each component.
template <typename T>
Vector RayOf(const float* m, const RasterScales& s, float sx, float sy) {
    const T dx = T(static_cast<float>(ViewDX(T(sx), T(s.hw), T(s.kx))));
    const T dy = T(static_cast<float>(ViewDY(T(s.hh), T(sy), T(s.ky))));
    return {static_cast<float>(RayWorldComponent(dx, dy, T(m[0]), T(m[3]), T(m[6]))),
            static_cast<float>(RayWorldComponent(dx, dy, T(m[1]), T(m[4]), T(m[7]))),
            static_cast<float>(RayWorldComponent(dx, dy, T(m[2]), T(m[5]), T(m[8])))};
}

// The LookFrom of an orbit around at, from the cosines and sines of the
// azimuth (ca, sa) and the elevation (ce, se):
//   x = at.x + distance (ce sa), y = at.y + distance se,
//   z = at.z - distance (ce ca),
// each the product of the doubles first, rounded to float once.
template <typename T>
Vector OrbitLookFrom(Vector at, float distance, double ca, double sa, double ce, double se) {
    const T d = T(distance);
    return {static_cast<float>(T(at.x) + d * (T(ce) * T(sa))), static_cast<float>(T(at.y) + d * T(se)),
            static_cast<float>(T(at.z) - d * (T(ce) * T(ca)))};
}

}  // namespace viewing::formulas
