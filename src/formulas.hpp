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
#include <limits>

#include "arithmetic/extended.hpp"
#include "viewing/clip.hpp"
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

// The frame of camera, step by step, from WorldUp or another up vector.
// Opaque keeps each difference
// LookFrom - LookAt an x87 subtraction, which compilers would otherwise
// narrow to a float one (the same value, but the other rule for which of
// two NaNs survives).
template <typename T>
void FrameStepsOf(const Camera& camera, FrameSteps* steps, Vector up = {0.0f, 1.0f, 0.0f}) {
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

    Vector v = up;
    const float d = Dot<T>(&v, &n);  // normalizes V (WorldUp stays itself) and N once more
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

// ---------------------------------------------------------------------------
// The projection stage (viewing/clip.hpp): projection matrices, their
// product, clip space, NDC, the window, clipping and the frustum's planes.
// Where two floats meet in one operation rounded to float, Opaque keeps it
// an extended one (the same value, but the extended rule for which of two
// NaNs survives).

// Whether e is below 0, and at least 0 (both false for NaN). Every value
// compared here is formed from floats by a few products and sums, so that a
// nonzero one is far above the smallest double: the conversion keeps its sign.
template <typename T>
bool IsNegative(T e) {
    return static_cast<double>(e) < 0;
}
template <typename T>
bool IsNonNegative(T e) {
    return static_cast<double>(e) >= 0;
}

// +1 for Left, -1 for Right.
inline float HandSign(Handedness handedness) { return handedness == Handedness::Left ? 1.0f : -1.0f; }

// The perspective matrix from the half field's tangent t.
template <typename T>
PerspectiveSteps PerspectiveOf(float aspect, float near, float far, const Conventions& c, double t) {
    PerspectiveSteps steps{};
    float* const p = steps.matrix.m;
    const float s = HandSign(c.handedness);
    steps.t = t;
    p[0] = static_cast<float>(T(1.0f) / (T(aspect) * T(t)));
    steps.reciprocal_t = static_cast<float>(T(1.0f) / T(t));
    p[5] = c.y == NdcY::Down ? -steps.reciprocal_t : steps.reciprocal_t;
    p[14] = s;
    const T d = T(far) - T(near);
    steps.depth = static_cast<double>(d);
    if (far == std::numeric_limits<float>::infinity()) {
        // The limits as far grows: P22 -> s, s, 0 and P23 -> -2 near, -near, near.
        switch (c.depth) {
        case DepthRange::MinusOneToOne:
            p[10] = s;
            p[11] = static_cast<float>(T(-2.0f) * T(near));
            break;
        case DepthRange::ZeroToOne:
            p[10] = s;
            p[11] = -near;
            break;
        case DepthRange::OneToZero:
            p[10] = 0.0f;
            p[11] = near;
            break;
        }
        return steps;
    }
    switch (c.depth) {
    case DepthRange::MinusOneToOne:
        p[10] = static_cast<float>((T(s) * (T(far) + T(near))) / d);
        p[11] = static_cast<float>(-((T(2.0f) * T(far)) * T(near)) / d);
        break;
    case DepthRange::ZeroToOne:
        p[10] = static_cast<float>((T(s) * T(far)) / d);
        p[11] = static_cast<float>(-(T(far) * T(near)) / d);
        break;
    case DepthRange::OneToZero:
        p[10] = static_cast<float>((T(-s) * T(near)) / d);
        p[11] = static_cast<float>((T(far) * T(near)) / d);
        break;
    }
    return steps;
}

template <typename T>
OrthographicSteps OrthographicOf(float left, float right, float bottom, float top, float near, float far,
                                 const Conventions& c) {
    OrthographicSteps steps{};
    float* const p = steps.matrix.m;
    const float s = HandSign(c.handedness);
    const T w = T(right) - T(left), h = T(top) - T(bottom), d = T(far) - T(near);
    steps.width = static_cast<double>(w);
    steps.height = static_cast<double>(h);
    steps.depth = static_cast<double>(d);
    p[0] = static_cast<float>(T(2.0f) / w);
    p[3] = static_cast<float>(-(T(right) + T(left)) / w);
    p[5] = static_cast<float>(T(2.0f) / h);
    p[7] = static_cast<float>(-(T(top) + T(bottom)) / h);
    if (c.y == NdcY::Down) {
        p[5] = -p[5];
        p[7] = -p[7];
    }
    p[15] = 1.0f;
    switch (c.depth) {
    case DepthRange::MinusOneToOne:
        p[10] = static_cast<float>((T(s) * T(2.0f)) / d);
        p[11] = static_cast<float>(-(T(far) + T(near)) / d);
        break;
    case DepthRange::ZeroToOne:
        p[10] = static_cast<float>(T(s) / d);
        p[11] = static_cast<float>(-T(near) / d);
        break;
    case DepthRange::OneToZero:
        p[10] = static_cast<float>(T(-s) / d);
        p[11] = static_cast<float>(T(far) / d);
        break;
    }
    return steps;
}

// width / height of a raster, one rounding.
template <typename T>
float RasterAspectOf(std::int32_t width, std::int32_t height) {
    return static_cast<float>(T(width) / T(height));
}

// The box of height by aspect: each half one rounding, the other side its
// negation.
template <typename T>
OrthographicBox OrthographicBoxFrom(float aspect, float height) {
    OrthographicBox box;
    box.top = static_cast<float>(T(height) / T(2.0f));
    box.bottom = -box.top;
    box.right = static_cast<float>((T(aspect) * T(height)) / T(2.0f));
    box.left = -box.right;
    return box;
}

template <typename T>
Matrix4 Product(const Matrix4& a, const Matrix4& b) {
    Matrix4 ab;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float* const ar = &a.m[4 * r];
            ab.m[4 * r + c] =
                static_cast<float>(((T(ar[0]) * T(b.m[c]) + T(ar[1]) * T(b.m[4 + c])) + T(ar[2]) * T(b.m[8 + c])) +
                                   T(ar[3]) * T(b.m[12 + c]));
        }
    }
    return ab;
}

// The first four rows r of m times (x, y, z, 1), each Row rounded once.
template <typename T>
Vector4 Homogeneous(const float* m, Vector p) {
    const T x = T(p.x), y = T(p.y), z = T(p.z);
    float out[4];
    for (int r = 0; r < 4; ++r) {
        const float* const row = &m[4 * r];
        out[r] = static_cast<float>(Row(x, y, z, T(row[0]), T(row[1]), T(row[2]), T(row[3])));
    }
    return {out[0], out[1], out[2], out[3]};
}

// The view point by the view's first three rows, then its clip point.
template <typename T>
Vector4 ClipOf(const Matrix4& view, const Matrix4& projection, Vector p) {
    const Vector4 e = Homogeneous<T>(view.m, p);
    return Homogeneous<T>(projection.m, {e.x, e.y, e.z});
}

template <typename T>
Vector NdcFrom(Vector4 clip) {
    const T w = T(clip.w);
    return {static_cast<float>(Opaque(T(clip.x)) / w), static_cast<float>(Opaque(T(clip.y)) / w),
            static_cast<float>(Opaque(T(clip.z)) / w)};
}

template <typename T>
Vector WindowFrom(Vector ndc, const Viewport& v, const Conventions& c) {
    const T one = T(1.0f), half = T(0.5f);
    Vector window;
    window.x = static_cast<float>(T(v.x) + (T(ndc.x) + one) * (T(v.width) * half));
    const T y = c.y == NdcY::Up ? one - T(ndc.y) : T(ndc.y) + one;
    window.y = static_cast<float>(T(v.y) + y * (T(v.height) * half));
    window.z = c.depth == DepthRange::MinusOneToOne ? static_cast<float>((T(ndc.z) + one) * half) : ndc.z;
    return window;
}

// The boundary value of clip point q for plane k (left, right, bottom, top,
// near, far): at least 0 on the inner side.
template <typename T>
T Boundary(Vector4 q, int k, DepthRange depth) {
    const T w = T(q.w);
    switch (k) {
    case 0:
        return w + T(q.x);
    case 1:
        return w - T(q.x);
    case 2:
        return w + T(q.y);
    case 3:
        return w - T(q.y);
    case 4:
        return depth == DepthRange::MinusOneToOne ? w + T(q.z) : depth == DepthRange::ZeroToOne ? T(q.z) : w - T(q.z);
    default:
        return depth == DepthRange::OneToZero ? T(q.z) : w - T(q.z);
    }
}

// a + t (b - a), each component rounded once.
template <typename T>
Vector4 Between(Vector4 a, Vector4 b, float t) {
    const T u = T(t);
    return {static_cast<float>(T(a.x) + u * (T(b.x) - T(a.x))), static_cast<float>(T(a.y) + u * (T(b.y) - T(a.y))),
            static_cast<float>(T(a.z) + u * (T(b.z) - T(a.z))), static_cast<float>(T(a.w) + u * (T(b.w) - T(a.w)))};
}

// The entry and exit parameters of the visible part of a b, from 0 and 1;
// whether any part is visible.
template <typename T>
bool ClipRange(Vector4 a, Vector4 b, DepthRange depth, float* entry_out, float* exit_out) {
    float entry = 0.0f, exit = 1.0f;
    bool visible = true;
    for (int k = 0; k < 6 && visible; ++k) {
        const T da = Boundary<T>(a, k, depth), db = Boundary<T>(b, k, depth);
        const bool a_out_of_k = IsNegative(da), b_out_of_k = IsNegative(db);
        if (!(a_out_of_k || IsNonNegative(da)) || !(b_out_of_k || IsNonNegative(db))) {
            visible = false;  // NaN
        } else if (a_out_of_k && b_out_of_k) {
            visible = false;
        } else if (a_out_of_k || b_out_of_k) {
            const float t = static_cast<float>(da / (da - db));
            if (t != t) {
                visible = false;
            } else if (a_out_of_k && t > entry) {
                entry = t;
            } else if (b_out_of_k && t < exit) {
                exit = t;
            }
        }
    }
    *entry_out = entry;
    *exit_out = exit;
    return visible && entry <= exit;
}

// An end is moved only where a plane raised the entry above 0 or lowered the
// exit below 1.
template <typename T>
bool ClippedSegment(Vector4 a, Vector4 b, DepthRange depth, Vector4* a_out, Vector4* b_out) {
    float entry, exit;
    const bool visible = ClipRange<T>(a, b, depth, &entry, &exit);
    *a_out = visible && entry > 0.0f ? Between<T>(a, b, entry) : a;
    *b_out = visible && exit < 1.0f ? Between<T>(a, b, exit) : b;
    return visible;
}

template <typename T>
void PlanesOf(const Matrix4& m, DepthRange depth, Vector4 planes[6]) {
    const float* const r3 = &m.m[12];
    // row3 + sign row k, or row k alone (sign 0).
    const auto plane = [&](int k, int sign) {
        const float* const rk = &m.m[4 * k];
        float c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = sign > 0   ? static_cast<float>(Opaque(T(r3[i])) + T(rk[i]))
                   : sign < 0 ? static_cast<float>(Opaque(T(r3[i])) - T(rk[i]))
                              : rk[i];
        }
        return Vector4{c[0], c[1], c[2], c[3]};
    };
    planes[0] = plane(0, 1);
    planes[1] = plane(0, -1);
    planes[2] = plane(1, 1);
    planes[3] = plane(1, -1);
    planes[4] = plane(2, depth == DepthRange::MinusOneToOne ? 1 : depth == DepthRange::ZeroToOne ? 0 : -1);
    planes[5] = plane(2, depth == DepthRange::OneToZero ? 0 : -1);
}

// ((a x + b y) + c z) + d of a plane at a point.
template <typename T>
T PlaneValue(const Vector4& p, float x, float y, float z) {
    return ((T(p.x) * T(x) + T(p.y) * T(y)) + T(p.z) * T(z)) + T(p.w);
}

// root(d) is the extended square root of the double d.
template <typename T, typename Root>
Containment SphereAgainst(const Vector4 planes[6], Vector c, float radius, Root root) {
    Containment result = Containment::Inside;
    for (int k = 0; k < 6; ++k) {
        const Vector4& p = planes[k];
        const T s = PlaneValue<T>(p, c.x, c.y, c.z);
        const T q = T(radius) * root(static_cast<double>((T(p.x) * T(p.x) + T(p.y) * T(p.y)) + T(p.z) * T(p.z)));
        if (IsNegative(s + q)) return Containment::Outside;  // s < -q: the sum's sign is exact
        if (!IsNonNegative(s - q)) result = Containment::Intersecting;
    }
    return result;
}

template <typename T>
Containment BoxAgainst(const Vector4 planes[6], Vector lo, Vector hi) {
    Containment result = Containment::Inside;
    for (int k = 0; k < 6; ++k) {
        const Vector4& p = planes[k];
        const T farthest = PlaneValue<T>(p, p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (IsNegative(farthest)) return Containment::Outside;
        const T nearest = PlaneValue<T>(p, p.x >= 0 ? lo.x : hi.x, p.y >= 0 ? lo.y : hi.y, p.z >= 0 ? lo.z : hi.z);
        if (!IsNonNegative(nearest)) result = Containment::Intersecting;
    }
    return result;
}

}  // namespace viewing::formulas
