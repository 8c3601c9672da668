#include "viewing/vector.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "test_util.hpp"

namespace viewing {
namespace {

struct NormalizeCase {
    Vector in;
    Vector out;
};

TEST(Normalize, RoundsEachQuotientByTheFloatLength) {
    const NormalizeCase cases[] = {
        {{3, 0, 4}, {0.600000024f, 0, 0.800000012f}},
        {{1, 1, 0}, {0.707106769f, 0.707106769f, 0}},
        // The float length of (3, 3, 0) rounds differently from that of (1, 1, 0).
        {{3, 3, 0}, {0.707106829f, 0.707106829f, 0}},
        {{1, 3, 0}, {0.316227764f, 0.948683262f, 0}},
        // A unit vector moves by an ulp when it is normalized once more.
        {{0.316227764f, 0.948683262f, 0}, {0.316227794f, 0.948683321f, 0}},
        {{0, 1, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 0, -1}},
        {{-0.0f, 0, 5}, {-0.0f, 0, 1}},
        // Subnormal components: the extended sum of squares does not underflow.
        {{0x1p-149f, 0x1p-149f, 0}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::Hex(c.in.x) + " " + test::Hex(c.in.y) + " " + test::Hex(c.in.z));
        Vector v = c.in;
        Normalize(&v);
        EXPECT_SAME_VECTOR(v, c.out);
    }
}

TEST(Normalize, ZeroVectorGivesNaN) {
    Vector v{0, 0, 0};
    Normalize(&v);
    EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z));
}

struct LengthCase {
    Vector v;
    float length;
};

TEST(VectorLength, RootOfTheDoubleRoundedOnceFromExtended) {
    const LengthCase cases[] = {
        {{3, 4, 0}, 5},
        {{0, 0, 0}, 0},
        // The double root of this sum is exactly the float midpoint 16777217,
        // which would round to even (16777216); the extended root lies just
        // above it and rounds up.
        {{16777216.0f, 5792.61865234375f, 1.4869496822357178f}, 16777218.0f},
        // Beyond the float range the length is infinite.
        {{3e38f, 3e38f, 0}, INFINITY},
    };
    for (const auto& c : cases) {
        float length = -1;
        VectorLength(&c.v, &length);
        EXPECT_SAME_FLOAT(length, c.length);
    }
    const Vector v{16777216.0f, 5792.61865234375f, 1.4869496822357178f};
    const double s = (double(v.x) * v.x + double(v.y) * v.y) + double(v.z) * v.z;
    EXPECT_EQ(static_cast<float>(std::sqrt(s)), 16777216.0f) << "the case no longer parts the two roots";
}

TEST(DotProduct, NormalizesBothOperandsInPlace) {
    struct Case {
        Vector a, b;
        float dot;
        Vector a_after, b_after;
    };
    const Case cases[] = {
        {{2, 0, 0}, {0, 0, 5}, 0, {1, 0, 0}, {0, 0, 1}},
        {{1, 1, 0}, {1, 0, 0}, 0.707106769f, {0.707106769f, 0.707106769f, 0}, {1, 0, 0}},
        {{0, 3, 0}, {0, -2, 0}, -1, {0, 1, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        Vector a = c.a, b = c.b;
        float dot = -2;
        DotProduct(&a, &b, &dot);
        EXPECT_SAME_FLOAT(dot, c.dot);
        EXPECT_SAME_VECTOR(a, c.a_after);
        EXPECT_SAME_VECTOR(b, c.b_after);
    }
}

TEST(CrossProduct, NormalizedRightHandedProduct) {
    struct Case {
        Vector a, b, result;
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 2, 0}, {0, 0, 3}, {1, 0, 0}},  // the raw (6, 0, 0) is normalized
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const Vector a = c.a, b = c.b;
        Vector r;
        CrossProduct(&a, &b, &r);
        EXPECT_SAME_VECTOR(r, c.result);
        EXPECT_SAME_VECTOR(a, c.a);  // the operands are only read
        EXPECT_SAME_VECTOR(b, c.b);
    }
}

}  // namespace
}  // namespace viewing
