// Drives the library with arbitrary bytes: the first 24 as a Camera, whose
// domain check must agree with the frame it gets; 72 more, if present, as a
// matrix, a point, a fov and a raster, which the single and the batch
// projection must take alike, without a trap.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "viewing/projection.hpp"
#include "viewing/view_matrix.hpp"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "contract broken: %s\n", what);
        std::abort();
    }
}

// One float unit at 1.
constexpr double kUnit = 0x1p-24;

double Dot(const float* a, const float* b) { return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]; }

void CheckCamera(const viewing::Camera& camera) {
    using viewing::FrameDomain;
    const FrameDomain domain = viewing::CheckFrameDomain(&camera);
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&camera, &m);
    const float* u = &m.m[0];
    const float* v = &m.m[3];
    const float* n = &m.m[6];
    const viewing::Vector& f = camera.LookFrom;
    const viewing::Vector& a = camera.LookAt;

    switch (domain) {
    case FrameDomain::Usable: {
        for (float e : m.m) Check(std::isfinite(e), "a usable frame has a non-finite element");
        for (const float* axis : {u, v}) {
            Check(std::fabs(std::sqrt(Dot(axis, axis)) - 1) <= viewing::kUnitLengthTolerance,
                  "U or V is not of unit length");
        }
        Check(std::fabs(std::sqrt(Dot(n, n)) - 1) <= 4 * kUnit, "N is not of unit length");
        Check(std::fabs(Dot(u, v)) <= 4 * kUnit, "U is not perpendicular to V");
        Check(std::fabs(Dot(u, n)) <= 4 * kUnit, "U is not perpendicular to N");
        // V = WorldUp - d N, normalized. Its error along N comes from N's
        // length, 1 to within e of a few units, which V's normalization
        // magnifies by 1 / h, h = |(N.x, N.z)| being the size of V before it:
        // |V.N| <= e / h. Once N.y has rounded to +-1 the model makes V.y
        // exactly 0 and V horizontal, so V.N is -h itself. N.y rounds to +-1
        // only while h stays below about sqrt(3) * 2^-12, so both cases are
        // within 4 units / h and at most some 3.5e-4 (at the crossover).
        const double h = std::hypot(double(n[0]), double(n[2]));
        const double vn = std::fabs(Dot(v, n));
        if (std::fabs(n[1]) == 1.0f) {
            Check(vn <= 1.001 * h + 2 * kUnit, "near vertical: V.N beyond the horizontal part of N");
        } else {
            Check(vn <= 4 * kUnit / h + 4 * kUnit, "V.N beyond its rounding bound");
        }
        Check(vn <= 3.5e-4, "V.N beyond 3.5e-4");
        break;
    }
    case FrameDomain::SamePoint:
        Check(f.x == a.x && f.y == a.y && f.z == a.z, "not the same point");
        break;
    case FrameDomain::Vertical: {
        // U or V is not of unit length (or NaN), while N is a direction.
        const bool unit_u = std::fabs(std::sqrt(Dot(u, u)) - 1) <= viewing::kUnitLengthTolerance;
        const bool unit_v = std::fabs(std::sqrt(Dot(v, v)) - 1) <= viewing::kUnitLengthTolerance;
        Check(!(unit_u && unit_v), "vertical with a unit U and V");
        Check(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]), "vertical without a direction");
        // That happens only where the horizontal part of N is below the
        // normal float range: the horizontal difference is under 2^-126
        // (times sqrt 2) of the vertical.
        const double dx = double(f.x) - a.x, dy = double(f.y) - a.y, dz = double(f.z) - a.z;
        Check(f.y != a.y, "vertical without a vertical difference");
        Check(std::hypot(dx, dz) <= 0x1.7p-126 * std::fabs(dy), "vertical with a horizontal part");
        break;
    }
    case FrameDomain::OutOfRange: {
        // Something non-finite, or an overflow: a coordinate infinite or NaN,
        // a difference or length beyond the float range, or a translation.
        bool finite_input = true;
        for (float c : {f.x, f.y, f.z, a.x, a.y, a.z}) finite_input = finite_input && std::isfinite(c);
        const double dx = double(f.x) - a.x, dy = double(f.y) - a.y, dz = double(f.z) - a.z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double far = std::fmax(std::fmax(std::fabs(f.x), std::fabs(f.y)), std::fabs(f.z));
        Check(!finite_input || length > 3.4e38 || far > 1e38, "out of range although nothing is large");
        break;
    }
    }
}

void CheckProjection(const std::uint8_t* data) {
    viewing::ViewMatrix matrix;
    viewing::Vector point;
    float fov;
    std::int32_t width, height;
    std::memcpy(&matrix, data, 48);
    std::memcpy(&point, data + 48, 12);
    std::memcpy(&fov, data + 60, 4);
    std::memcpy(&width, data + 64, 4);
    std::memcpy(&height, data + 68, 4);

    viewing::Vector single = point, batch[2] = {point, point};
    float sx, sy, bx[2], by[2];
    viewing::ProjectPoint(&matrix, &single, &sx, &sy, &fov, width, height);
    viewing::ProjectPoints(&matrix, batch, bx, by, 2, &fov, width, height);
    for (int i = 0; i < 2; ++i) {
        Check(std::memcmp(&single, &batch[i], sizeof single) == 0, "batch view coordinates differ");
        Check(std::memcmp(&sx, &bx[i], 4) == 0 && std::memcmp(&sy, &by[i], 4) == 0, "batch screen differs");
    }
    viewing::Vector transformed = point;
    viewing::TransformPoint(&matrix, &transformed);
    Check(std::memcmp(&single, &transformed, sizeof single) == 0, "projection transforms differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(viewing::Camera)) return 0;
    viewing::Camera camera;
    std::memcpy(&camera, data, sizeof camera);
    CheckCamera(camera);
    if (size >= 24 + 72) CheckProjection(data + 24);
    return 0;
}
