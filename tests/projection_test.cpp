/*
 * Checks the camera projection bit for bit, first against tables of expected values, then one
 * implementation against another. ProjectPoint, TransformPoint and ProjectionScales answer to the
 * tables; ComputeProjectionSteps, the array functions and the forced batch paths answer mainly to
 * the single-point functions. kProjectCases feeds three tests, directly or through AwkwardPoints,
 * so a new row widens all three. The transforming functions overwrite their points with view
 * coordinates, so the tests hand them fresh copies.
 */
#include "viewing/projection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch.hpp"
#include "test_util.hpp"

namespace viewing {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// kMin / -1 is 2^31, one more than an int32 can hold, so with height -1 this width has no integer
// quotient although the divisor is not zero.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

using test::Frame;

const ViewMatrix kAxisFrame = Frame({0, 0, 0}, {0, 0, 1});  // view = world
// The point looked at is sqrt(4 + 4 + 16) = 4.899 from the eye, which is the view z the tables
// expect for (1, 1, 1).
const ViewMatrix kWorkedFrame = Frame({3, 3, -3}, {1, 1, 1});
// Rows (1, 1, 1 | 0) twice and (0, 0, 0 | 1): sums of three terms whose
// rounding turns on the whole 64-bit significand, at depth 1.
const ViewMatrix kSumFrame = {{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}};

// view is what the point itself holds after the call. The pixel is sx = width / 2 + kx * x / z and
// sy = height / 2 - ky * y / z in view coordinates: (0, 5, 5) at 90 degrees on 320 x 200 gives sy
// = 100 - 100 * 5 / 5 = 0, so a larger y means a smaller row.
struct ProjectCase {
    const ViewMatrix* matrix;
    float fov;
    std::int32_t width, height;
    Vector point;
    Vector view;
    float sx, sy;
};

// On 200 x 320 the integer aspect is 0, so ky is 0 and y = 7 leaves sy at 320 / 2 = 160, while sx
// = 100 + 100 * 3 / 5 = 160. Behind the camera x / z = 5 / -5 reverses the offset: 160 - 160 = 0.
const ProjectCase kProjectCases[] = {
    {&kAxisFrame, 90, 320, 200, {0, 0, 5}, {0, 0, 5}, 160, 100},
    {&kAxisFrame, 90, 320, 200, {5, 0, 5}, {5, 0, 5}, 320, 100},
    {&kAxisFrame, 90, 320, 200, {0, 5, 5}, {0, 5, 5}, 160, 0},
    {&kAxisFrame, 90, 200, 320, {3, 7, 5}, {3, 7, 5}, 160, 160},  // aspect 0: one row
    {&kAxisFrame, 90, 320, 200, {5, 0, -5}, {5, 0, -5}, 0, 100},  // behind: mirrored
    {&kWorkedFrame, 60, 320, 200, {1, 1, 1}, {5.96046448e-08f, 2.98023224e-08f, 4.89897966f}, 160, 100},
    {&kWorkedFrame, 60, 320, 200, {0, 0, 0}, {-1.34164071f, -1.09544504f, 4.89897966f}, 84.1053391f, 138.729828f},
    {&kWorkedFrame, 60, 320, 200, {1, 2, 3}, {0.89442724f, 1.64316761f, 6.12372446f}, 200.477158f, 53.5242043f},
    {&kWorkedFrame, 90, 640, 480, {1, 1, 1}, {5.96046448e-08f, 2.98023224e-08f, 4.89897966f}, 320, 240},
    {&kWorkedFrame, 45, 100, 100, {1, 1, 1}, {5.96046448e-08f, 2.98023224e-08f, 4.89897966f}, 50, 50},
    // Found by search: a double-precision model parts from these.
    {&kWorkedFrame,
     60,
     320,
     200,
     {0x1.f3cdcp+19f, -0x1.750726p+13f, 0x1.09dc6p-33f},
     {0x1.bf0992p+19f, -0x1.824a4p+17f, -0x1.935302p+18f},
     -0x1.c653e8p+8f,
     0x1.10e19ap+4f},
    {&kWorkedFrame,
     60,
     320,
     200,
     {-0x1.4728fap-37f, -0x1.3d0114p+22f, -0x1.3da144p+21f},
     {-0x1.1c18ep+20f, -0x1.5b6p+22f, -0x1.054766p+12f},
     0x1.2df4ap+16f,
     -0x1.cc5cfcp+17f},
    // 1 + 2^-24 + 2^-60 rounds up to float only if the sum kept all 64 bits.
    {&kSumFrame, 90, 320, 200, {1, 0x1p-24f, 0x1p-60f}, {0x1.000002p0f, 0x1.000002p0f, 1}, 0x1.400002p8f, -0x1.9p-17f},
    // Outside the domain: IEEE results.
    {&kAxisFrame, 90, 320, 200, {1, -1, 0}, {1, -1, 0}, kInf, kInf},  // the eye's plane
    {&kAxisFrame, 0, 320, 200, {1, 1, 5}, {1, 1, 5}, kInf, -kInf},    // fov 0: t = 0
    {&kAxisFrame, 0, 320, 200, {0, 0, 5}, {0, 0, 5}, kNaN, kNaN},     // on the axis: 0 * inf
    {&kAxisFrame, 0, 1, 1, {1, 1, 5}, {1, 1, 5}, kNaN, kNaN},         // scales 0 / 0
    {&kAxisFrame, 0, 200, 320, {1, 1, 5}, {1, 1, 5}, kInf, kNaN},
    {&kAxisFrame, 90, 320, 0, {1, 1, 5}, {1, 1, 5}, kNaN, kNaN},  // no quotient
    {&kAxisFrame, 90, kMin, -1, {1, 1, 5}, {1, 1, 5}, kNaN, kNaN},
};

// Where a NaN is expected its sign and payload are left open, so the tables can use kNaN;
// EyePointGivesTheDefaultNaN pins the exact bits for one such point.
void ExpectSameOrBothNaN(float actual, float expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << test::Hex(actual);
    } else {
        EXPECT_SAME_FLOAT(actual, expected);
    }
}

TEST(ProjectPoint, KnownPoints) {
    for (const auto& c : kProjectCases) {
        SCOPED_TRACE(test::Hex(c.point.x) + " " + test::Hex(c.point.y) + " " + test::Hex(c.point.z));
        Vector p = c.point;
        float sx = 0, sy = 0;
        ProjectPoint(c.matrix, &p, &sx, &sy, &c.fov, c.width, c.height);
        EXPECT_SAME_VECTOR(p, c.view);
        ExpectSameOrBothNaN(sx, c.sx);
        ExpectSameOrBothNaN(sy, c.sy);

        Vector q = c.point;
        TransformPoint(c.matrix, &q);
        EXPECT_SAME_VECTOR(q, c.view);
    }
}

// kx comes to (width / 2) / t and ky to aspect * (height / 2) / t, where t is the tangent of half
// the field and the inner divisions are integer ones. At 60 degrees on 320 x 200 they are 160 /
// 0.57735 = 277.128 and 100 / 0.57735 = 173.205. On 3 x 1 at field 0, 1 / 0 gives infinity for kx
// but 3 * 0 / 0 gives NaN for ky.
TEST(ProjectionScales, Table) {
    const struct {
        float fov;
        std::int32_t width, height;
        float kx, ky;
    } cases[] = {
        {90, 320, 200, 160, 100},  // t is one ulp below 1, and still exact scales
        {60, 320, 200, 277.128143f, 173.205078f},
        {90, 640, 480, 320, 240},
        {45, 100, 100, 120.710678f, 120.710678f},
        {90, 200, 320, 100, 0},
        {90, -320, 200, -160, -100},
        {0, 320, 200, kInf, kInf},
        // Fov 0 on rasters where a numerator is 0 too: 0 / 0.
        {0, 1, 1, kNaN, kNaN},
        {0, 200, 320, kInf, kNaN},
        {0, 3, 1, kInf, kNaN},
        {90, 320, 0, kNaN, kNaN},
    };
    for (const auto& c : cases) {
        float kx = 0, ky = 0;
        ProjectionScales(&c.fov, c.width, c.height, &kx, &ky);
        ExpectSameOrBothNaN(kx, c.kx);
        ExpectSameOrBothNaN(ky, c.ky);
    }
}

// The steps come from ProjectPoint's own computation: the same view and
// screen bits, the scales of ProjectionScales, on every case above (behind
// the camera, in the eye's plane, without an integer quotient among them)
// and on rasters of other shapes.
TEST(ComputeProjectionSteps, SameBitsAsProjectPoint) {
    std::vector<ProjectCase> cases(std::begin(kProjectCases), std::end(kProjectCases));
    // Odd sizes make the halves truncate toward zero, 641 / 2 = 320 and -641 / 2 = -320, and 1 x 1
    // makes both halves 0.
    for (const auto& [width, height] : {std::pair{641, 479}, std::pair{-641, 479}, std::pair{1, 1}}) {
        cases.push_back({&kWorkedFrame, 37.5f, width, height, {0.25f, -3, 1e3f}, {}, 0, 0});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(test::Hex(c.point.x) + " " + test::Hex(c.point.y) + " " + test::Hex(c.point.z) + " on " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        const Vector point = c.point;
        ProjectionSteps steps;
        ComputeProjectionSteps(c.matrix, &point, &c.fov, c.width, c.height, &steps);
        EXPECT_SAME_VECTOR(point, c.point);  // read only

        Vector p = c.point;
        float sx = 0, sy = 0, kx = 0, ky = 0;
        ProjectPoint(c.matrix, &p, &sx, &sy, &c.fov, c.width, c.height);
        ProjectionScales(&c.fov, c.width, c.height, &kx, &ky);
        // Comparing bytes tells -0 from 0 and lets identical NaNs match, which == would not do.
        EXPECT_EQ(0, std::memcmp(&steps.view, &p, sizeof p));
        EXPECT_SAME_FLOAT(steps.sx, sx);
        EXPECT_SAME_FLOAT(steps.sy, sy);
        EXPECT_SAME_FLOAT(steps.kx, kx);
        EXPECT_SAME_FLOAT(steps.ky, ky);
        EXPECT_EQ(steps.hw, c.width / 2);
        EXPECT_EQ(steps.hh, c.height / 2);
        // For these rasters width / height is undefined in C++, so they must be sorted out before
        // the other branch divides. The values that depend on the quotient are NaN, while hw and
        // hh above are still plain halves.
        if (c.height == 0 || (c.width == kMin && c.height == -1)) {
            EXPECT_TRUE(std::isnan(steps.aspect) && std::isnan(steps.t));
            EXPECT_TRUE(std::isnan(steps.quotient_x) && std::isnan(steps.quotient_y));
        } else {
            // The division is done in integers before the cast: 641 / 479 gives 1, not 1.34.
            EXPECT_SAME_FLOAT(steps.aspect, static_cast<float>(c.width / c.height));
        }
    }
}

TEST(ComputeProjectionSteps, TheWorkedCamera) {
    // (3, 3, -3) toward (1, 1, 1) on 320 x 200 at 60 degrees: the stored edges.
    const Vector origin{0, 0, 0};
    const float fov = 60;
    ProjectionSteps s;
    ComputeProjectionSteps(&kWorkedFrame, &origin, &fov, 320, 200, &s);
    EXPECT_EQ(s.hw, 160);
    EXPECT_EQ(s.hh, 100);
    EXPECT_SAME_FLOAT(s.aspect, 1.0f);  // 320 / 200 in integers
    EXPECT_SAME_FLOAT(s.t, 0.57735026918962573);
    EXPECT_SAME_FLOAT(s.kx, 277.128143f);
    EXPECT_SAME_FLOAT(s.ky, 173.205078f);
    EXPECT_SAME_VECTOR(s.view, (Vector{-1.34164071f, -1.09544504f, 4.89897966f}));
    // The pixel follows from the quotients below: 160 + (-75.895) = 84.105 and 100 - (-38.730) =
    // 138.730.
    EXPECT_SAME_FLOAT(s.sx, 84.1053391f);
    EXPECT_SAME_FLOAT(s.sy, 138.729828f);
    // The products of two floats are exact in double, and here the
    // quotients' rounding to 64 bits and then to 53 gives what one rounding
    // to 53 gives.
    EXPECT_SAME_FLOAT(s.quotient_x, double{s.kx} * double{s.view.x} / double{s.view.z});
    EXPECT_SAME_FLOAT(s.quotient_y, double{s.ky} * double{s.view.y} / double{s.view.z});

    // Quotients the double holds exactly: 160 * 5 / 5 and 100 * 5 / 5 at 90
    // degrees, where kx and ky are exact too.
    const Vector corner{5, 5, 5};
    const float right = 90;
    ComputeProjectionSteps(&kAxisFrame, &corner, &right, 320, 200, &s);
    // The tangent of 45 degrees comes out one step below 1. 160 / t exceeds 160 by only about
    // 2e-14, which is lost in rounding to float, so kx is still 160.
    EXPECT_SAME_FLOAT(s.t, 0.99999999999999989);
    EXPECT_SAME_FLOAT(s.quotient_x, 160.0);
    EXPECT_SAME_FLOAT(s.quotient_y, 100.0);
    EXPECT_SAME_FLOAT(s.sx, 320.0f);
    EXPECT_SAME_FLOAT(s.sy, 0.0f);
}

// The eye point lands on 0/0: the x87's default NaN, sign set, on every build.
TEST(ProjectPoint, EyePointGivesTheDefaultNaN) {
    Vector p{0, 0, 0};
    const float fov = 60;
    float sx = 0, sy = 0;
    ProjectPoint(&kAxisFrame, &p, &sx, &sy, &fov, 320, 200);
    EXPECT_EQ(test::Bits(sx), 0xFFC00000u);
    EXPECT_EQ(test::Bits(sy), 0xFFC00000u);
}

// A midpoint rounds to the even neighbour, here 1.0. If the third term were lost, the positive
// cases would give 1 instead of 1 + 2^-23 and fail; the negative ones would still pass, and guard
// against rounding up.
TEST(TransformPoint, KeepsTheWholeExtendedSum) {
    // x' = (1 + 2^-24) + s*2^-e: exactly a float midpoint, tipped by a term
    // that a 53-bit sum loses for e > 53 and a 64-bit one keeps up to e = 63.
    std::vector<Vector> points, expected;
    for (int e = 25; e <= 62; ++e) {
        for (float sign : {1.0f, -1.0f}) {
            points.push_back({1, 0x1p-24f, sign * std::ldexp(1.0f, -e)});
            const float x = sign > 0 ? 0x1.000002p0f : 1.0f;
            expected.push_back({x, x, 1});
        }
    }
    std::vector<Vector> batch = points;
    TransformPoints(&kSumFrame, batch.data(), batch.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(test::Hex(points[i].z));
        Vector p = points[i];
        TransformPoint(&kSumFrame, &p);
        EXPECT_SAME_VECTOR(p, expected[i]);
        EXPECT_SAME_VECTOR(batch[i], expected[i]);
    }
    for (const batch::BatchPath path : batch::AvailablePaths()) {
        SCOPED_TRACE(batch::PathName(path));
        std::vector<Vector> forced = points;
        batch::TransformPointsWith(path, &kSumFrame, forced.data(), forced.size(), nullptr);
        for (std::size_t i = 0; i < points.size(); ++i) EXPECT_SAME_VECTOR(forced[i], expected[i]);
    }
}

// Points of every kind: ordinary, far, tiny, in the eye's plane, behind the
// camera, on float midpoints of the sums, infinite and NaN.
std::vector<Vector> AwkwardPoints() {
    std::vector<Vector> points;
    for (const auto& c : kProjectCases) points.push_back(c.point);
    // This range runs on to 64, where 2^-64 no longer fits beside 1 in 64 bits. No expected value
    // is needed, since these points only serve to compare implementations.
    for (int e = 25; e <= 64; ++e) {
        points.push_back({1, 0x1p-24f, std::ldexp(1.0f, -e)});
        points.push_back({1, 0x1p-24f, -std::ldexp(1.0f, -e)});
    }
    // Both zeros, the smallest subnormal and values near the float maximum are among these. Pairs
    // go into x and y at depth 5, and each value is also used as z, which on kAxisFrame puts zero,
    // infinity and NaN into the divisor.
    const float specials[] = {0, -0.0f, 1, -1, 0x1p-149f, 3e38f, -3e38f, kInf, kNaN, 1e-20f, 7.25f};
    for (float a : specials) {
        for (float b : specials) points.push_back({a, b, 5});
        points.push_back({1, 2, a});
    }
    // The fixed seed makes a failure repeatable with the same standard library. Coordinates reach
    // from tiny fractions to about 100 * 2^20 = 1e8, so the terms of a sum differ widely in size
    // and rounding matters.
    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> coordinate(-100, 100);
    std::uniform_int_distribution<int> scale(-40, 20);
    for (int i = 0; i < 20000; ++i) {
        points.push_back({std::ldexp(coordinate(rng), scale(rng)), std::ldexp(coordinate(rng), scale(rng)),
                          std::ldexp(coordinate(rng), scale(rng))});
    }
    return points;
}

TEST(ProjectPoints, SameBitsAsOnePointAtATime) {
    const std::vector<Vector> points = AwkwardPoints();
    const struct {
        const ViewMatrix* matrix;
        float fov;
        std::int32_t width, height;
    } rasters[] = {
        {&kWorkedFrame, 60, 320, 200}, {&kWorkedFrame, 90, 640, 480}, {&kSumFrame, 45, 100, 100},
        {&kAxisFrame, 90, 200, 320},   {&kAxisFrame, 0, 320, 200},    {&kWorkedFrame, 179.99f, 1, 1},
        {&kWorkedFrame, 60, 320, 0},   {&kWorkedFrame, 60, kMin, -1}, {&kWorkedFrame, 60, -641, 479},
    };
    // ProjectPoints is first checked against ProjectPoint; its arrays then serve as the reference
    // for TransformPoints and the forced paths, compared as whole blocks of memory.
    for (const auto& r : rasters) {
        std::vector<Vector> batch = points;
        std::vector<float> sx(points.size()), sy(points.size());
        ProjectPoints(r.matrix, batch.data(), sx.data(), sy.data(), batch.size(), &r.fov, r.width, r.height);
        for (std::size_t i = 0; i < points.size(); ++i) {
            Vector p = points[i];
            float x, y;
            ProjectPoint(r.matrix, &p, &x, &y, &r.fov, r.width, r.height);
            ASSERT_EQ(0, std::memcmp(&p, &batch[i], sizeof p)) << "point " << i;
            ASSERT_EQ(test::Bits(x), test::Bits(sx[i])) << "point " << i;
            ASSERT_EQ(test::Bits(y), test::Bits(sy[i])) << "point " << i;
        }
        std::vector<Vector> transformed = points;
        TransformPoints(r.matrix, transformed.data(), transformed.size());
        EXPECT_EQ(0, std::memcmp(transformed.data(), batch.data(), batch.size() * sizeof(Vector)));

        // Every path the processor has, forced, gives the same bits.
        for (const batch::BatchPath path : batch::AvailablePaths()) {
            SCOPED_TRACE(batch::PathName(path));
            std::vector<Vector> forced = points;
            std::vector<float> fx(points.size()), fy(points.size());
            batch::ProjectPointsWith(path, r.matrix, forced.data(), fx.data(), fy.data(), forced.size(), &r.fov,
                                     r.width, r.height, nullptr);
            EXPECT_EQ(0, std::memcmp(forced.data(), batch.data(), batch.size() * sizeof(Vector)));
            EXPECT_EQ(0, std::memcmp(fx.data(), sx.data(), sx.size() * sizeof(float)));
            EXPECT_EQ(0, std::memcmp(fy.data(), sy.data(), sy.size() * sizeof(float)));
            forced = points;
            batch::TransformPointsWith(path, r.matrix, forced.data(), forced.size(), nullptr);
            EXPECT_EQ(0, std::memcmp(forced.data(), batch.data(), batch.size() * sizeof(Vector)));
        }
    }
}

// A raster without an integer quotient spoils only the pixels: the points are still moved to view
// space, to the same values as in kProjectCases.
TEST(ProjectPoints, RasterWithoutQuotientStillTransforms) {
    const float fov = 60;
    for (const auto& [width, height] : {std::pair{320, 0}, std::pair{0, 0}, std::pair{kMin, -1}}) {
        std::vector<Vector> points = {{0, 0, 0}, {1, 2, 3}, {1, 1, 1}};
        // Starting from 0 shows that the NaNs are written by the call.
        std::vector<float> sx(3, 0), sy(3, 0);
        ProjectPoints(&kWorkedFrame, points.data(), sx.data(), sy.data(), points.size(), &fov, width, height);
        EXPECT_SAME_VECTOR(points[0], (Vector{-1.34164071f, -1.09544504f, 4.89897966f}));
        EXPECT_SAME_VECTOR(points[1], (Vector{0.89442724f, 1.64316761f, 6.12372446f}));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(sx[i]) && std::isnan(sy[i]));
    }
    // With a count of 0 the null arrays must not be touched.
    ProjectPoints(&kWorkedFrame, nullptr, nullptr, nullptr, 0, &fov, 320, 200);  // nothing to do
}

}  // namespace
}  // namespace viewing
