/*
 * Checks ComputeFrameWithUp, which builds a view frame from a camera and a given up vector,
 * against ComputeFrame, a hand-worked frame and the rules of orthonormality. The matrix holds U in
 * elements 0 to 2, V in 3 to 5 and N in 6 to 8. CheckUpVector is asked alongside, as it tells why
 * an up gives no frame where the frame's own domain says only Vertical.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_util.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Any multiple of WorldUp normalizes to it exactly: ComputeFrame's bits.
TEST(ComputeFrameWithUp, MultiplesOfWorldUpAreComputeFrame) {
    // The third camera looks straight up, so the two functions must agree on a view without a
    // frame as well as on usable ones.
    const Camera cameras[] = {{{3, 3, -3}, {1, 1, 1}}, {{0.5f, -2, 7.25f}, {-1, 3, 0}}, {{1, 2, 3}, {1, 7, 3}}};
    for (const Camera& camera : cameras) {
        // The last two lengths lie near the ends of the float range: taken in float, the square of
        // 2^-140 would be 0 and that of 3e38 infinite.
        for (const Vector up : {Vector{0, 1, 0}, Vector{0, 2, 0}, Vector{0, 0x1p-140f, 0}, Vector{0, 3e38f, 0}}) {
            ViewMatrix expected, m;
            FrameSteps expected_steps, steps;
            const FrameDomain expected_domain = ComputeFrame(&camera, &expected, &expected_steps);
            EXPECT_EQ(ComputeFrameWithUp(&camera, &up, &m, &steps), expected_domain);
            for (int i = 0; i < 12; ++i) EXPECT_SAME_FLOAT(m.m[i], expected.m[i]);
            EXPECT_SAME_VECTOR(steps.v_projected, expected_steps.v_projected);
            EXPECT_SAME_FLOAT(steps.up_dot_n, expected_steps.up_dot_n);
        }
    }
}

// Looking along +x with z up: V = z, U = V x N = y.
TEST(ComputeFrameWithUp, AnAxisAsUp) {
    const Camera camera{{0, 0, 0}, {10, 0, 0}};
    const Vector up{0, 0, 1};
    ViewMatrix m;
    ASSERT_EQ(ComputeFrameWithUp(&camera, &up, &m, nullptr), FrameDomain::Usable);
    // With N = (1, -0, -0), U.z = V.x N.y - V.y N.x = 0 * -0 - 0 * 1 = -0, hence the negative
    // zero.
    EXPECT_SAME_VECTOR((Vector{m.m[0], m.m[1], m.m[2]}), (Vector{0, 1, -0.0f}));
    EXPECT_SAME_VECTOR((Vector{m.m[3], m.m[4], m.m[5]}), (Vector{0, 0, 1}));
    EXPECT_SAME_VECTOR((Vector{m.m[6], m.m[7], m.m[8]}), (Vector{1, -0.0f, -0.0f}));
    EXPECT_EQ(CheckUpVector(&camera, &up), UpDomain::Usable);
}

// A tilted up gives an orthonormal frame with V on up's side of N.
TEST(ComputeFrameWithUp, TiltedUp) {
    const Camera camera{{3, 3, -3}, {1, 1, 1}};
    const Vector up{0.3f, 1, -0.2f};
    ViewMatrix m;
    ASSERT_EQ(ComputeFrameWithUp(&camera, &up, &m, nullptr), FrameDomain::Usable);
    // The product of two floats is exact in double, so the tolerances below measure the frame and
    // not this arithmetic.
    const auto dot = [](const float* a, const float* b) {
        return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
    };
    EXPECT_NEAR(dot(&m.m[0], &m.m[3]), 0, 1e-6);
    EXPECT_NEAR(dot(&m.m[0], &m.m[6]), 0, 1e-6);
    EXPECT_NEAR(dot(&m.m[3], &m.m[6]), 0, 1e-6);
    const float u[3] = {up.x, up.y, up.z};
    EXPECT_GT(dot(&m.m[3], u), 0);
    EXPECT_NEAR(dot(&m.m[0], u), 0, 1e-6);  // U is perpendicular to up
}

TEST(ComputeFrameWithUp, UpWithoutFrame) {
    struct Case {
        const char* name;
        Camera camera;
        Vector up;
        FrameDomain domain;
        UpDomain up_domain;
    };
    const Camera camera{{0, 0, 0}, {1, 2, 3}};
    // (3e38, 3e38, 0) has finite coordinates but a length of about 4.2e38, above the float maximum
    // of about 3.4e38. (-2, -4, -6) is -2 times the view direction (1, 2, 3): a parallel up is
    // refused whichever way it points.
    const Case cases[] = {
        {"zero", camera, {0, 0, 0}, FrameDomain::Vertical, UpDomain::Zero},
        {"negative zeros", camera, {-0.0f, 0, -0.0f}, FrameDomain::Vertical, UpDomain::Zero},
        {"infinite", camera, {kInf, 0, 0}, FrameDomain::Vertical, UpDomain::OutOfRange},
        {"NaN", camera, {0, kNaN, 0}, FrameDomain::Vertical, UpDomain::OutOfRange},
        {"length overflows", camera, {3e38f, 3e38f, 0}, FrameDomain::Vertical, UpDomain::OutOfRange},
        {"along N", camera, {1, 2, 3}, FrameDomain::Vertical, UpDomain::AlongView},
        {"against N", camera, {-2, -4, -6}, FrameDomain::Vertical, UpDomain::AlongView},
        {"WorldUp, looking straight up", {{1, 2, 3}, {1, 7, 3}}, {0, 1, 0}, FrameDomain::Vertical, UpDomain::AlongView},
        {"along an axis", {{0, 0, 0}, {0, 0, 5}}, {0, 0, -1}, FrameDomain::Vertical, UpDomain::AlongView},
        {"usable", camera, {0, 1, 0}, FrameDomain::Usable, UpDomain::Usable},
        {"same point: only the up's own faults",
         {{1, 1, 1}, {1, 1, 1}},
         {1, 2, 3},
         FrameDomain::SamePoint,
         UpDomain::Usable},
        {"same point, zero up", {{1, 1, 1}, {1, 1, 1}}, {0, 0, 0}, FrameDomain::SamePoint, UpDomain::Zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewMatrix m;
        // The two answers can differ: where LookFrom equals LookAt there is no direction to hold
        // up against, so (1, 2, 3) is Usable as an up while the frame is SamePoint.
        EXPECT_EQ(ComputeFrameWithUp(&c.camera, &c.up, &m, nullptr), c.domain);
        EXPECT_EQ(CheckUpVector(&c.camera, &c.up), c.up_domain);
    }
}

}  // namespace
}  // namespace viewing
