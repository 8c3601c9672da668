#pragma once
// The formulas of the transform, the projection and the ray back from the
// raster, each written once as a
// template over its arithmetic T: the model's extended type, and the
// generator's double and quad oracles. Each operation is one rounding of T,
// in this order; the caller rounds the result to float.
//
// T is constructible from float, double and std::int32_t (exactly) and has
// + - * /.

#include <cstdint>

#include "viewing/vector.hpp"

namespace viewing::formulas {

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
struct Screen {
    T qx, qy;
    float sx, sy;
};
template <typename T>
Screen<T> ScreenOf(const RasterScales& s, Vector view) {
    Screen<T> r;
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
T WorldOf(T dx, T dy, T a, T b, T c) {
    return (dx * a + dy * b) + c;
}

// The world direction of the ray from LookFrom through the raster position
// (sx, sy): dx and dy each rounded to float, then each component.
template <typename T>
Vector RayOf(const float* m, const RasterScales& s, float sx, float sy) {
    const T dx = T(static_cast<float>(ViewDX(T(sx), T(s.hw), T(s.kx))));
    const T dy = T(static_cast<float>(ViewDY(T(s.hh), T(sy), T(s.ky))));
    return {static_cast<float>(WorldOf(dx, dy, T(m[0]), T(m[3]), T(m[6]))),
            static_cast<float>(WorldOf(dx, dy, T(m[1]), T(m[4]), T(m[7]))),
            static_cast<float>(WorldOf(dx, dy, T(m[2]), T(m[5]), T(m[8])))};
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
