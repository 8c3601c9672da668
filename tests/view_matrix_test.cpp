#include "viewing/view_matrix.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "test_util.hpp"

namespace viewing {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FrameCase {
    Camera camera;
    float m[12];
};

TEST(ComputeViewMatrix, KnownFrames) {
    const FrameCase cases[] = {
        {{{3, 3, -3}, {1, 1, 1}},
         {0.89442718f, 0.0f, 0.44721359f,              // U, element 1 exactly +0
          -0.182574183f, 0.912870884f, 0.365148365f,   // V
          -0.408248305f, -0.408248305f, 0.816496611f,  // N, normalized twice
          -1.34164071f, -1.09544504f, 4.89897966f}},
        {{{0, 0, -5}, {0, 0, 0}}, {1, -0.0f, 0, 0, 1, 0, -0.0f, -0.0f, 1, -0.0f, -0.0f, 5}},
        {{{0, 0, 0}, {0, 0, 1}}, {1, -0.0f, 0, 0, 1, 0, -0.0f, -0.0f, 1, -0.0f, -0.0f, -0.0f}},
        {{{10, 0, 0}, {0, 0, 0}}, {0, 0, 1, 0, 1, 0, -1, -0.0f, -0.0f, -0.0f, -0.0f, 10}},
        {{{1, 2, 3}, {4, 5, 6}},
         {0.707106769f, 0, -0.707106769f, -0.408248246f, 0.816496551f, -0.408248246f, 0.577350259f, 0.577350259f,
          0.577350259f, 1.41421354f, -1.1920929e-07f, -3.46410155f}},
    };
    for (const auto& c : cases) {
        const Camera camera = c.camera;
        ViewMatrix matrix;
        ComputeViewMatrix(&camera, &matrix);
        for (int i = 0; i < 12; ++i) {
            EXPECT_SAME_FLOAT(matrix.m[i], c.m[i]) << "element " << i << " of the camera at (" << c.camera.LookFrom.x
                                                   << ", " << c.camera.LookFrom.y << ", " << c.camera.LookFrom.z << ")";
        }
        EXPECT_EQ(0, std::memcmp(&camera, &c.camera, sizeof camera)) << "the camera was changed";
    }
}

TEST(ComputeViewMatrix, TinyPositiveUy) {
    // U.y is zero in exact arithmetic; here its rounding is a tiny positive number.
    const Camera camera{{0.5f, -2, 7.25f}, {-1, 3, 0}};
    ViewMatrix matrix;
    ComputeViewMatrix(&camera, &matrix);
    EXPECT_GT(matrix.m[1], 0.0f);
    EXPECT_LT(matrix.m[1], 1e-8f);
}

TEST(ComputeViewMatrix, NearVerticalKeepsTheModelsFrame) {
    // N.y rounds to 1, so V.y comes out as exactly 0 and V.N is about -1e-4.
    const Camera camera{{0, 0, 0}, {1e-4f, 1, 0}};
    ASSERT_TRUE(YieldsFrame(&camera));
    ViewMatrix m;
    ComputeViewMatrix(&camera, &m);
    EXPECT_SAME_FLOAT(m.m[7], 1.0f);
    EXPECT_SAME_FLOAT(m.m[4], 0.0f);
    const double vn = double(m.m[3]) * m.m[6] + double(m.m[4]) * m.m[7] + double(m.m[5]) * m.m[8];
    EXPECT_NEAR(vn, -1e-4, 1e-6);
}

// Cameras a hair off the vertical, where N has a subnormal horizontal part
// in one direction: the model gives an exactly orthonormal frame.
TEST(ComputeViewMatrix, NearVerticalFramesAreExact) {
    const struct {
        Camera camera;
        Vector u, v;
    } cases[] = {
        {{{0, 0, 0}, {1e-8f, 1e30f, 0}}, {-0.0f, 0, -1}, {-1, 0, 0}},
        {{{0, 0, 0}, {0, 1e30f, -1e-8f}}, {-1, 0, 0}, {0, 0, 1}},
        {{{5, 0, 5}, {5, 1e35f, 5.000001f}}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        const Camera camera = c.camera;
        EXPECT_EQ(CheckFrameDomain(&camera), FrameDomain::Usable);
        ViewMatrix m;
        ComputeViewMatrix(&camera, &m);
        const float expected[6] = {c.u.x, c.u.y, c.u.z, c.v.x, c.v.y, c.v.z};
        for (int i = 0; i < 6; ++i)
            EXPECT_SAME_FLOAT(m.m[i], expected[i]) << "element " << i << ", At.y " << c.camera.LookAt.y;
    }
}

// Outside the domain the frame is NaNs, and they are the x87's on every
// build: the default NaN (sign set) from 0/0, and its negation in the
// translation, which negates the dot product.
TEST(ComputeViewMatrix, VerticalCameraGivesTheX87sNaNs) {
    const Camera camera{{1, 2, 3}, {1, 7, 3}};
    ViewMatrix m;
    ComputeViewMatrix(&camera, &m);
    const std::uint32_t expected[12] = {0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000, 0xFFC00000,
                                        0x80000000, 0x3F800000, 0x80000000, 0x7FC00000, 0x7FC00000, 0xC0000000};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(test::Bits(m.m[i]), expected[i]) << "element " << i;
}

// Two NaN coordinates: the difference keeps the one the x87 keeps, the
// larger significand, quieted, in either order and on every build (a float
// subtraction would keep the first operand).
TEST(ComputeFrameSteps, DifferenceOfTwoNaNsKeepsTheX87sChoice) {
    const float small = std::bit_cast<float>(std::uint32_t{0x7FC00001});
    const float large = std::bit_cast<float>(std::uint32_t{0xFFC00002});
    const Camera cameras[] = {{{small, 0, 0}, {large, 0, 0}}, {{large, 0, 0}, {small, 0, 0}}};
    for (const Camera& camera : cameras) {
        FrameSteps steps;
        ComputeFrameSteps(&camera, &steps);
        EXPECT_EQ(test::Bits(steps.difference.x), 0xFFC00002u);
    }
}

struct DomainCase {
    const char* what;
    Camera camera;
    FrameDomain domain;
};

TEST(CheckFrameDomain, Table) {
    const DomainCase cases[] = {
        {"worked example", {{3, 3, -3}, {1, 1, 1}}, FrameDomain::Usable},
        {"same point", {{1, 2, 3}, {1, 2, 3}}, FrameDomain::SamePoint},
        {"same point, zeros of either sign", {{0, -0.0f, 0}, {-0.0f, 0, 0}}, FrameDomain::SamePoint},
        {"straight up", {{1, 2, 3}, {1, 7, 3}}, FrameDomain::Vertical},
        {"straight down", {{1, 2, 3}, {1, -7, 3}}, FrameDomain::Vertical},
        {"horizontal part lost in normalization", {{0, 0, 0}, {0x1p-149f, 10, 0}}, FrameDomain::Vertical},
        // Horizontal parts that survive only as subnormals in both
        // directions, with too few bits for a unit V: |V| - 1 is 5e-2, and
        // 1.6e-6 for the camera found by fuzzing.
        {"horizontal part subnormal, 2 bits", {{0, 0, 0}, {0x3p-149f, 1, 0x1p-149f}}, FrameDomain::Vertical},
        {"horizontal part subnormal, far out",
         {{0x1.00000cp-81f, -0x1.d5fe72p+127f, 0x1.0011fep-9f}, {-0x1.c1fffep-19f, 0x1.bff8p-136f, 0}},
         FrameDomain::Vertical},
        // Either side of the tolerance: |V| - 1 is -1.08e-6, then -6.5e-7.
        {"just beyond the tolerance", {{0, 0, 0}, {0x1.3c0ccp-131f, 1, 0x1.ba78p-132f}}, FrameDomain::Vertical},
        {"just within the tolerance", {{0, 0, 0}, {0x1.3c0c8p-132f, 1, 0x1.ba78p-133f}}, FrameDomain::Usable},
        // A subnormal horizontal part in one direction only normalizes to an
        // exact unit V, however small.
        {"smallest subnormal horizontal part", {{0, 0, 0}, {0x1p-149f, 1, 0}}, FrameDomain::Usable},
        {"tiny over huge", {{0, 0, 0}, {1e-8f, 1e30f, 0}}, FrameDomain::Usable},
        {"smallest normal horizontal part", {{0, 0, 0}, {0x1p-126f, 1, 0}}, FrameDomain::Usable},
        {"near vertical", {{0, 0, 0}, {1e-4f, 1, 0}}, FrameDomain::Usable},
        {"translation overflows, axes finite", {{2e38f, 2e38f, 2e38f}, {3e38f, 3e38f, 3e38f}}, FrameDomain::OutOfRange},
        {"difference overflows", {{-3e38f, 0, 0}, {3e38f, 0, 0}}, FrameDomain::OutOfRange},
        {"length overflows", {{0, 0, 0}, {3e38f, 3e38f, 0}}, FrameDomain::OutOfRange},
        {"infinite coordinate", {{kInf, 0, 0}, {0, 0, 0}}, FrameDomain::OutOfRange},
        {"NaN coordinate", {{0, 0, 0}, {1, kNaN, 0}}, FrameDomain::OutOfRange},
        {"far but fine", {{1e38f, 0, 0}, {-1e38f, 1, 0}}, FrameDomain::Usable},
    };
    for (const auto& c : cases) {
        const Camera camera = c.camera;
        EXPECT_EQ(CheckFrameDomain(&camera), c.domain) << c.what;
        EXPECT_EQ(0, std::memcmp(&camera, &c.camera, sizeof camera)) << c.what;

        // The check agrees with what the construction gives: a finite frame
        // with a unit U and V exactly when it is usable.
        ViewMatrix m;
        ComputeViewMatrix(&camera, &m);
        bool finite = true;
        for (float e : m.m) finite = finite && std::isfinite(e);
        const auto unit = [&](int first) {
            const long double x = m.m[first], y = m.m[first + 1], z = m.m[first + 2];
            return std::fabs(std::sqrt(x * x + y * y + z * z) - 1) <= kUnitLengthTolerance;
        };
        EXPECT_EQ(finite && unit(0) && unit(3), c.domain == FrameDomain::Usable) << c.what;

        // The one-pass form gives the same class, matrix and steps, with
        // and without the steps asked for.
        ViewMatrix one_pass;
        EXPECT_EQ(ComputeFrame(&camera, &one_pass, nullptr), c.domain) << c.what;
        EXPECT_EQ(0, std::memcmp(&one_pass, &m, sizeof m)) << c.what;
        FrameSteps steps, expected_steps;
        ComputeFrameSteps(&camera, &expected_steps);
        EXPECT_EQ(ComputeFrame(&camera, &one_pass, &steps), c.domain) << c.what;
        EXPECT_EQ(0, std::memcmp(&one_pass, &m, sizeof m)) << c.what;
        EXPECT_EQ(0, std::memcmp(&steps, &expected_steps, sizeof steps)) << c.what;
    }
}

}  // namespace
}  // namespace viewing

namespace viewing {
namespace {

// The steps are the matrix's own intermediates: their rows and translation
// are its elements bit for bit, on frames and outside the domain alike.
TEST(ComputeFrameSteps, AreTheMatrixsIntermediates) {
    const Camera cameras[] = {
        {{3, 3, -3}, {1, 1, 1}},    {{0.5f, -2, 7.25f}, {-1, 3, 0}},
        {{0, 0, 0}, {1e-4f, 1, 0}}, {{1, 1, 1}, {1, 1, 1}},  // no frame: NaNs, compared by their bits
        {{kInf, 0, 0}, {0, 0, 0}},
    };
    for (const Camera& camera : cameras) {
        FrameSteps steps;
        ComputeFrameSteps(&camera, &steps);
        ViewMatrix matrix;
        ComputeViewMatrix(&camera, &matrix);
        const Vector* rows[3] = {&steps.u, &steps.v, &steps.n};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(0, std::memcmp(rows[r], &matrix.m[3 * r], sizeof(Vector))) << "row " << r;
            EXPECT_EQ(test::Bits(steps.translation[r]), test::Bits(matrix.m[9 + r])) << "translation " << r;
        }
    }
}

TEST(ComputeFrameSteps, WorkedExample) {
    const Camera camera{{3, 3, -3}, {1, 1, 1}};
    FrameSteps steps;
    ComputeFrameSteps(&camera, &steps);
    EXPECT_SAME_VECTOR(steps.difference, (Vector{2, 2, -4}));
    EXPECT_SAME_FLOAT(steps.length, 4.89897966f);  // sqrt(24) rounded to float
    // The first normalization gives N a length just off 1; the dot product's
    // normalization moves it by a bit.
    EXPECT_SAME_VECTOR(steps.n_normalized, (Vector{-0.408248276f, -0.408248276f, 0.816496551f}));
    EXPECT_SAME_VECTOR(steps.n, (Vector{-0.408248305f, -0.408248305f, 0.816496611f}));
    EXPECT_SAME_FLOAT(steps.up_dot_n, -0.408248305f);
}

}  // namespace
}  // namespace viewing
