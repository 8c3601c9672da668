/*
 * Tests follow a point along the path the library gives it: view matrix, projection matrix, clip
 * coordinates, division by w, window position. They then cover what is decided in clip space:
 * outcodes, segment clipping, and frustum planes against spheres and boxes. The cases sit largely
 * in tables of inputs and expected floats, often hex literals or signed zeros, because rounding
 * and the sign of zero are part of what is checked. Where a function has a variant with steps, a
 * batch form or a single-matrix form, the variant is held to the values of the plain one. The
 * matrices of a view and a projection must be built for the same handedness before they are
 * combined.
 */
#include "viewing/clip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "test_util.hpp"
#include "viewing/projection.hpp"

namespace viewing {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares unequal to itself, so where a table expects it as a result the tests ask std::isnan
// instead of comparing floats.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using test::Frame;

// The sixteen floats are stored row by row, so index i is row i / 4 and column i % 4: a failure at
// i = 11 is traced as "entry 23", row 2, column 3. The trace lives inside the loop body and so
// names just the entry at hand.
void ExpectSameMatrix(const Matrix4& actual, const Matrix4& expected, const std::string& what) {
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(what + ", entry " + std::to_string(i / 4) + std::to_string(i % 4));
        EXPECT_SAME_FLOAT(actual.m[i], expected.m[i]);
    }
}

void ExpectSame4(const Vector4& actual, const Vector4& expected) {
    EXPECT_SAME_FLOAT(actual.x, expected.x);
    EXPECT_SAME_FLOAT(actual.y, expected.y);
    EXPECT_SAME_FLOAT(actual.z, expected.z);
    EXPECT_SAME_FLOAT(actual.w, expected.w);
}

// As a projection or a view this passes the other matrix through unchanged, so a ClipPoint result
// can be blamed on that other matrix alone. Its last row gives w = 1 for a point.
constexpr Matrix4 kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// A ViewMatrix keeps its three rows in m[0] to m[8] and the translation in m[9] to m[11]. The 4 by
// 4 form is row by row, so each translation entry moves to the end of its own row: row 0 is m[0],
// m[1], m[2], m[9].
TEST(ViewMatrix4, RowsOfEitherHand) {
    const ViewMatrix v = Frame({3, 3, -3}, {1, 1, 1});
    Matrix4 left, right;
    ViewMatrix4(&v, Handedness::Left, &left);
    ViewMatrix4(&v, Handedness::Right, &right);
    const float* m = v.m;
    const Matrix4 expected_left{{m[0], m[1], m[2], m[9], m[3], m[4], m[5], m[10], m[6], m[7], m[8], m[11], 0, 0, 0, 1}};
    // The right-handed view negates rows 0 and 2 whole, translation included; negating the
    // direction entries alone would shift the points. Row 1 and the last row are the same for both
    // hands.
    const Matrix4 expected_right{
        {-m[0], -m[1], -m[2], -m[9], m[3], m[4], m[5], m[10], -m[6], -m[7], -m[8], -m[11], 0, 0, 0, 1}};
    ExpectSameMatrix(left, expected_left, "Left");
    ExpectSameMatrix(right, expected_right, "Right");
}

TEST(ViewMatrix4, ColumnMajorIsTheTranspose) {
    Matrix4 m;
    // Sixteen different values, so that an entry put in the wrong place cannot go unnoticed.
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i);
    float columns[16];
    ColumnMajor(&m, columns);
    for (int r = 0; r < 4; ++r) {
        // For r = 0 and c = 3 this asks that columns[12] be m[3], which is 3: the translation of x
        // starts the last column.
        for (int c = 0; c < 4; ++c) EXPECT_SAME_FLOAT(columns[4 * c + r], m.m[4 * r + c]);
    }
}

// A Left view gives TransformPoint's bits, a Right one their negations in x
// and z, with the identity as projection (w = 1).
TEST(ClipPoint, ViewPointIsTransformPoint) {
    // The third frame mixes magnitudes from 1e-4 to 2e5, where a different order or precision of
    // the sums would change the last bits. Small integers alone could hide that.
    const ViewMatrix frames[] = {Frame({3, 3, -3}, {1, 1, 1}), Frame({0.5f, -2, 7.25f}, {-1, 3, 0}),
                                 Frame({1e-3f, 2e5f, -7}, {3, -1e-4f, 9})};
    // The origin leaves the translation alone in the result, (1, 1, 1) is the point the first
    // frame looks at, and the third point sets 1e10 beside 3e-20.
    const Vector points[] = {{1, 2, 3}, {0, 0, 0}, {-1e10f, 3e-20f, 7}, {1, 1, 1}};
    for (const ViewMatrix& v : frames) {
        Matrix4 left, right;
        ViewMatrix4(&v, Handedness::Left, &left);
        ViewMatrix4(&v, Handedness::Right, &right);
        for (const Vector& p : points) {
            // TransformPoint writes its result over its argument, and p is still needed by the two
            // ClipPoint calls below.
            Vector view = p;
            TransformPoint(&v, &view);
            Vector4 l, r;
            ClipPoint(&left, &kIdentity, &p, &l);
            ClipPoint(&right, &kIdentity, &p, &r);
            ExpectSame4(l, {view.x, view.y, view.z, 1});
            ExpectSame4(r, {-view.x, view.y, -view.z, 1});
        }
    }
}

// p00 to p32 are the five entries that a perspective matrix fills; the digits are row and column.
// p32 is the factor of z in w: -1 for right-handed views, which look along -z, and 1 for
// left-handed ones, so that w is positive in front of the eye.
struct PerspectiveCase {
    const char* name;
    float fov, aspect, near, far;
    Conventions conventions;
    float p00, p11, p22, p23, p32;
};

// fov 90: t = 1 - 2^-53 and 1 / t rounds to 1, so that the depth row is the
// plain formulas: near 1, far 3.
const PerspectiveCase kPerspectiveCases[] = {
    {"OpenGL", 90, 1, 1, 3, kOpenGL, 1, 1, -2, -3, -1},
    {"Direct3D", 90, 1, 1, 3, kDirect3D, 1, 1, 1.5f, -1.5f, 1},
    {"Vulkan", 90, 1, 1, 3, kVulkan, 1, -1, -1.5f, -1.5f, -1},
    {"reversed, right", 90, 1, 1, 3, {Handedness::Right, DepthRange::OneToZero, NdcY::Up}, 1, 1, 0.5f, 1.5f, -1},
    {"reversed, left", 90, 1, 1, 3, {Handedness::Left, DepthRange::OneToZero, NdcY::Up}, 1, 1, -0.5f, 1.5f, 1},
    {"left, minus one to one", 90, 2, 1, 3, {Handedness::Left, DepthRange::MinusOneToOne, NdcY::Up}, 0.5f, 1, 2, -3, 1},
    {"OpenGL, infinite far", 90, 1, 0.25f, kInf, kOpenGL, 1, 1, -1, -0.5f, -1},
    {"Direct3D, infinite far", 90, 1, 0.25f, kInf, kDirect3D, 1, 1, 1, -0.25f, 1},
    {"reversed, infinite far",
     90,
     1,
     0.25f,
     kInf,
     {Handedness::Right, DepthRange::OneToZero, NdcY::Up},
     1,
     1,
     0,
     0.25f,
     -1},
    {"infinite far, -2 near overflows", 90, 1, 3e38f, kInf, kOpenGL, 1, 1, -1, -kInf, -1},
    // Outside the domain: the formulas' IEEE values.
    {"near = far", 90, 1, 2, 2, kOpenGL, 1, 1, -kInf, -kInf, -1},
    {"near = far = 0", 90, 1, 0, 0, kOpenGL, 1, 1, kNaN, kNaN, -1},
    {"near > far", 90, 1, 3, 1, kDirect3D, 1, 1, -0.5f, 1.5f, 1},
    {"aspect 0", 90, 0, 1, 3, kOpenGL, kInf, 1, -2, -3, -1},
    {"fov 0", 0, 1, 1, 3, kOpenGL, kInf, kInf, -2, -3, -1},
};

// Traced for near 1, far 3: OpenGL has p22 = -(3 + 1) / (3 - 1) = -2 and p23 = -2 * 3 * 1 / 2 =
// -3, while Direct3D has p22 = 3 / 2 = 1.5 and p23 = -3 * 1 / 2 = -1.5. With far infinite the
// expected values are the limits, such as -1 and -2 near for OpenGL, and not the NaN that infinity
// over infinity would give.
TEST(PerspectiveMatrix, Entries) {
    for (const PerspectiveCase& c : kPerspectiveCases) {
        Matrix4 p;
        PerspectiveMatrix(&c.fov, &c.aspect, &c.near, &c.far, &c.conventions, &p);
        // The braces zero all the entries, so the eleven that the table does not name are expected
        // to be +0 and are compared too.
        Matrix4 expected{};
        expected.m[0] = c.p00;
        expected.m[5] = c.p11;
        expected.m[10] = c.p22;
        expected.m[11] = c.p23;
        expected.m[14] = c.p32;
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(std::string(c.name) + ", entry " + std::to_string(i / 4) + std::to_string(i % 4));
            // near = far = 0 makes the depth row 0 / 0. The test accepts whichever NaN results,
            // without asking for particular bits.
            if (std::isnan(expected.m[i])) {
                EXPECT_TRUE(std::isnan(p.m[i]));
            } else {
                EXPECT_SAME_FLOAT(p.m[i], expected.m[i]);
            }
        }
    }
}

// The scales are the raster's of ProjectPoint: for a raster 2 by 2 (half
// width 1, aspect 1) kx = ky = 1 / t, with t the same double.
TEST(PerspectiveMatrix, ScalesAreProjectPointsTangent) {
    for (float fov : {1.0f, 30.0f, 45.0f, 60.0f, 73.25f, 90.0f, 120.0f, 179.5f}) {
        const float aspect = 1, near = 0.5f, far = 100;
        PerspectiveSteps steps;
        ComputePerspectiveSteps(&fov, &aspect, &near, &far, &kOpenGL, &steps);
        ProjectionSteps raster;
        // The view and the point are there because the call needs them; the comparison uses just
        // t, kx and ky, which come from the field of view and the raster.
        const ViewMatrix v = Frame({0, 0, 0}, {0, 0, 1});
        const Vector point{0, 0, 1};
        ComputeProjectionSteps(&v, &point, &fov, 2, 2, &raster);
        SCOPED_TRACE(fov);
        // t is a double and is compared by its bits before any rounding to float. Equal floats
        // further on could hide two different tangents.
        EXPECT_EQ(test::Bits(steps.t), test::Bits(raster.t));
        EXPECT_SAME_FLOAT(steps.reciprocal_t, raster.kx);
        // m[5] is 1 / t and m[0] is 1 / (t * aspect). With aspect 1 they coincide, as kx and ky do
        // on a square raster, so the crossed pairing of indices here makes no difference.
        EXPECT_SAME_FLOAT(steps.matrix.m[5], raster.kx);
        EXPECT_SAME_FLOAT(steps.matrix.m[0], raster.ky);
        // far - near = 100 - 0.5, exact in double.
        EXPECT_EQ(steps.depth, 99.5);
        Matrix4 p;
        PerspectiveMatrix(&fov, &aspect, &near, &far, &kOpenGL, &p);
        ExpectSameMatrix(p, steps.matrix, "steps");
    }
}

// The near plane lands on the near depth and the far plane on the far one,
// in every range and either hand.
TEST(PerspectiveMatrix, NearAndFarLandOnTheirDepths) {
    struct Range {
        DepthRange depth;
        float near_z, far_z;
    };
    const Range ranges[] = {
        {DepthRange::MinusOneToOne, -1, 1}, {DepthRange::ZeroToOne, 0, 1}, {DepthRange::OneToZero, 1, 0}};
    for (const Range& range : ranges) {
        for (Handedness hand : {Handedness::Left, Handedness::Right}) {
            const Conventions c{hand, range.depth, NdcY::Up};
            const float fov = 90, aspect = 1, near = 1, far = 3;
            Matrix4 p;
            PerspectiveMatrix(&fov, &aspect, &near, &far, &c, &p);
            // A point in front of the eye has positive z in a left-handed view and negative z in a
            // right-handed one.
            const float s = hand == Handedness::Left ? 1.0f : -1.0f;
            for (const auto& [z, ndc_z] : {std::pair{near, range.near_z}, std::pair{far, range.far_z}}) {
                const Vector view{0, 0, s * z};
                Vector4 clip;
                // The point is given in view space already, so the identity takes the place of the
                // view. Right-handed OpenGL at z = -1 gives clip z = 2 - 3 = -1 over w = 1, hence
                // -1; at z = -3 it gives 6 - 3 = 3 over w = 3, hence 1.
                ClipPoint(&kIdentity, &p, &view, &clip);
                Vector ndc;
                NdcOf(&clip, &ndc);
                EXPECT_SAME_FLOAT(ndc.z, ndc_z);
                // Under either hand w is the distance along the view direction, here 1 or 3, and
                // never its negation.
                EXPECT_SAME_FLOAT(clip.w, z);
            }
        }
    }
}

// The six expected entries are the scale and the offset of x, y and z. For the OpenGL case, left
// -2, right 2, near 1, far 5: p00 = 2 / 4 = 0.5, p22 = -2 / 4 = -0.5 and p23 = -(5 + 1) / 4 =
// -1.5. In the Vulkan case both p11 and p13 change sign, since its y runs downwards.
struct OrthographicCase {
    const char* name;
    float left, right, bottom, top, near, far;
    Conventions conventions;
    float p00, p03, p11, p13, p22, p23;
};

const OrthographicCase kOrthographicCases[] = {
    // -(right + left) of a symmetric box is -0.
    {"OpenGL", -2, 2, -1, 1, 1, 5, kOpenGL, 0.5f, -0.0f, 1, -0.0f, -0.5f, -1.5f},
    {"Direct3D", -2, 2, -1, 1, 1, 5, kDirect3D, 0.5f, -0.0f, 1, -0.0f, 0.25f, -0.25f},
    {"Vulkan", 0, 4, 0, 2, 1, 5, kVulkan, 0.5f, -1, -1, 1, -0.25f, -0.25f},
    {"reversed", 0, 4, 0, 2, 1, 5, {Handedness::Right, DepthRange::OneToZero, NdcY::Up}, 0.5f, -1, 1, -1, 0.25f, 1.25f},
    {"thirds", 0, 3, 0, 3, 0, 3, kOpenGL, 0x1.555556p-1f, -1, 0x1.555556p-1f, -1, -0x1.555556p-1f, -1},
    {"left = right", 1, 1, -1, 1, 1, 5, kOpenGL, kInf, -kInf, 1, -0.0f, -0.5f, -1.5f},
};

TEST(OrthographicMatrix, Entries) {
    for (const OrthographicCase& c : kOrthographicCases) {
        Matrix4 p;
        OrthographicMatrix(&c.left, &c.right, &c.bottom, &c.top, &c.near, &c.far, &c.conventions, &p);
        Matrix4 expected{};
        expected.m[0] = c.p00;
        expected.m[3] = c.p03;
        expected.m[5] = c.p11;
        expected.m[7] = c.p13;
        expected.m[10] = c.p22;
        expected.m[11] = c.p23;
        // The last row stays 0 0 0 1, so w is 1 and the later division changes nothing.
        expected.m[15] = 1;
        ExpectSameMatrix(p, expected, c.name);
        OrthographicSteps steps;
        ComputeOrthographicSteps(&c.left, &c.right, &c.bottom, &c.top, &c.near, &c.far, &c.conventions, &steps);
        ExpectSameMatrix(steps.matrix, p, std::string(c.name) + " steps");
        // The cast makes the whole subtraction a double one, so the expected size is not first
        // rounded to float. In the "left = right" case it is 0, which is what makes p00 infinite.
        EXPECT_EQ(steps.width, double(c.right) - c.left);
        EXPECT_EQ(steps.depth, double(c.far) - c.near);
    }
}

// The quotient in extended, once rounded: not the integer one, nor the
// float division of the rounded sizes.
TEST(RasterAspect, OneRoundingOfTheQuotient) {
    // 2147483646 / 63 is exactly 34087042, halfway between the floats 34087040 and 34087044, and
    // the tie goes to the even 34087040. Rounding the width to float first makes it 2^31, and the
    // quotient then lands on 34087044. 2147483645 / 33 is just under the halfway value 65075262
    // and so must go down to 65075260.
    const struct {
        std::int32_t width, height;
        float aspect;
    } kCases[] = {
        {800, 600, 0x1.555556p+0f},
        {320, 200, 0x1.99999ap+0f},  // the integer quotient is 1
        {1920, 1080, 0x1.c71c72p+0f},
        {1, 3, 0x1.555556p-2f},
        // float(2147483646) / 63 in floats gives 0x1.041042p+25.
        {2147483646, 63, 0x1.04104p+25f},
        {2147483645, 33, 0x1.f07c1ep+25f},
        {5, 0, kInf},
        {-5, 0, -kInf},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        float aspect = 0;
        RasterAspect(c.width, c.height, &aspect);
        EXPECT_SAME_FLOAT(aspect, c.aspect);
    }
    // 0 / 0 stands apart from the table because its NaN cannot be compared as the other results
    // are.
    float aspect = 0;
    RasterAspect(0, 0, &aspect);
    EXPECT_TRUE(std::isnan(aspect));
}

// The top is half the height and the right is aspect times that half; left and bottom are their
// negations, which turns a zero into -0. For height 3 the exact right edge is 1.5 times the
// rounded 4/3, a little above 2, and it rounds to 2.
TEST(OrthographicBoxOf, HalvesAndTheirNegations) {
    const struct {
        float aspect, height;
        OrthographicBox box;
    } kCases[] = {
        {0x1.555556p+0f, 3, {-2, 2, -1.5f, 1.5f}},
        {0x1.555556p+0f, 2.5f, {-0x1.aaaaacp+0f, 0x1.aaaaacp+0f, -1.25f, 1.25f}},
        {0x1.555556p+0f, 0.1f, {-0x1.111112p-4f, 0x1.111112p-4f, -0x1.99999ap-5f, 0x1.99999ap-5f}},
        {1, 0x1p-149f, {-0.0f, 0.0f, -0.0f, 0.0f}},  // a half of the least subnormal rounds to even
        {2, kInf, {-kInf, kInf, -kInf, kInf}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.aspect) + " " + std::to_string(c.height));
        OrthographicBox box;
        OrthographicBoxOf(&c.aspect, &c.height, &box);
        EXPECT_SAME_FLOAT(box.left, c.box.left);
        EXPECT_SAME_FLOAT(box.right, c.box.right);
        EXPECT_SAME_FLOAT(box.bottom, c.box.bottom);
        EXPECT_SAME_FLOAT(box.top, c.box.top);
    }
}

// Each entry is one sum in the fixed order, in extended precision.
TEST(MultiplyMatrices, OrderAndPrecision) {
    // Starting a from zeros leaves just rows 0 and 1 with anything in them, so each sum under test
    // has the three terms set below and a zero.
    Matrix4 a{}, b = kIdentity;
    // Row 0 against column 0: 1 + 2^70 - 2^70 + 0 in this order loses the 1.
    a.m[0] = 1;
    // 2^70 + 1 needs 71 bits, more than the 64 of an extended significand, so the 1 vanishes and
    // the order of the terms shows in the result. Adding the two large terms first would give 1
    // instead of 0.
    a.m[1] = 0x1p70f;
    a.m[2] = -0x1p70f;
    b.m[4] = 1;  // b10: column 0 gets a01
    b.m[8] = 1;  // b20: column 0 gets a02
    // Row 1: 1 + 2^30 - 2^30 keeps the 1 in 64 bits, as float sums would not.
    a.m[4] = 1;
    // 2^30 + 1 needs 31 bits: it fits in extended precision but not in the 24 bits of a float.
    a.m[5] = 0x1p30f;
    a.m[6] = -0x1p30f;
    Matrix4 ab;
    MultiplyMatrices(&a, &b, &ab);
    EXPECT_SAME_FLOAT(ab.m[0], 0.0f);
    EXPECT_SAME_FLOAT(ab.m[4], 1.0f);
    // In place.
    Matrix4 same = a;
    // The output is also the left operand. An entry of the product needs a whole row of a, so
    // storing the first entry of a row too early would spoil the other three.
    MultiplyMatrices(&same, &b, &same);
    ExpectSameMatrix(same, ab, "in place");
    MultiplyMatrices(&kIdentity, &a, &ab);
    ExpectSameMatrix(ab, a, "identity");
}

TEST(ClipPoint, PremultipliedForm) {
    Matrix4 m;
    // Eighths of small integers keep every product and sum exact, up to 102 / 8 in the last row,
    // so this test is about which entries are used and not about rounding.
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i + 1) / 8;
    const Vector p{1, 2, 3};
    Vector4 clip;
    // This overload takes one matrix, view and projection already multiplied, and adds the fourth
    // column once, as for a point with w = 1.
    ClipPoint(&m, &p, &clip);
    // Row r: m0 + 2 m1 + 3 m2 + m3, all exact here.
    ExpectSame4(clip, {(1 + 4 + 9 + 4) / 8.0f, (5 + 12 + 21 + 8) / 8.0f, (9 + 20 + 33 + 12) / 8.0f,
                       (13 + 28 + 45 + 16) / 8.0f});
}

// The division is not guarded: w = 0 yields an infinity with the sign of the numerator, or NaN for
// 0 / 0. A caller that needs finite values has to clip first. The sign of a zero survives, as in
// -0 / 3 = -0.
TEST(NdcOf, DivideAndZeroW) {
    struct Case {
        Vector4 clip;
        Vector ndc;
    };
    const Case cases[] = {
        {{2, 4, 6, 2}, {1, 2, 3}},
        {{1, 0, -0.0f, 3}, {0x1.555556p-2f, 0, -0.0f}},
        {{1, 2, 3, -1}, {-1, -2, -3}},  // behind the eye: mirrored
        {{1, -1, 0, 0}, {kInf, -kInf, kNaN}},
    };
    for (const Case& c : cases) {
        Vector ndc;
        NdcOf(&c.clip, &ndc);
        EXPECT_SAME_FLOAT(ndc.x, c.ndc.x);
        EXPECT_SAME_FLOAT(ndc.y, c.ndc.y);
        if (std::isnan(c.ndc.z)) {
            EXPECT_TRUE(std::isnan(ndc.z));
        } else {
            EXPECT_SAME_FLOAT(ndc.z, c.ndc.z);
        }
    }
}

// Window y grows downwards, so conventions with y up use 1 - ndc.y and Vulkan uses ndc.y + 1. In
// the offset OpenGL case x = 10 + 1.5 * 100 / 2 = 85, y = 20 + 0.5 * 50 / 2 = 32.5 and the depth
// is (0.25 + 1) / 2 = 0.625. The ranges from 0 to 1 pass their depth on unchanged.
TEST(WindowOf, CornersAndDepths) {
    struct Case {
        Vector ndc;
        Viewport viewport;
        Conventions conventions;
        Vector window;
    };
    const Viewport screen{0, 0, 640, 480}, offset{10, 20, 100, 50};
    const Case cases[] = {
        {{0, 0, 0}, screen, kOpenGL, {320, 240, 0.5f}},
        {{0, 0, 0}, screen, kDirect3D, {320, 240, 0}},
        {{-1, 1, -1}, screen, kOpenGL, {0, 0, 0}},     // top-left, near
        {{1, -1, 1}, screen, kOpenGL, {640, 480, 1}},  // bottom-right, far
        {{-1, -1, 0}, screen, kVulkan, {0, 0, 0}},     // Vulkan's -1 is the top
        {{1, 1, 1}, screen, kVulkan, {640, 480, 1}},
        {{1, 1, 1}, offset, kDirect3D, {110, 20, 1}},
        {{0.5f, 0.5f, 0.25f}, offset, kOpenGL, {85, 32.5f, 0.625f}},
        // (ndc.x + 1) keeps its 25th bit for the product: float sums would give 480.
        {{0x1.000002p-1f, 0, 0}, screen, kOpenGL, {0x1.e00002p+8f, 240, 0.5f}},
    };
    for (const Case& c : cases) {
        Vector window;
        WindowOf(&c.ndc, &c.viewport, &c.conventions, &window);
        EXPECT_SAME_VECTOR(window, c.window);
    }
}

// One point lands on one pixel whatever the convention: the matrices of a
// camera in OpenGL, Direct3D and Vulkan agree on the window position, and
// on the window depth where the depth ranges' windows agree.
TEST(WindowOf, OnePixelInEveryConvention) {
    const ViewMatrix v = Frame({3, 3, -3}, {1, 1, 1});
    const float fov = 60, aspect = 1.5f, near = 0.5f, far = 50;
    const Viewport viewport{0, 0, 300, 200};
    const Vector p{1, 2, 3};
    Vector windows[3];
    // This order fixes the indices below: windows[0] is OpenGL, windows[1] Direct3D and windows[2]
    // Vulkan.
    const Conventions* all[] = {&kOpenGL, &kDirect3D, &kVulkan};
    for (int i = 0; i < 3; ++i) {
        Matrix4 view, projection;
        // The view, the projection and the window mapping all take the same all[i]. A view of one
        // hand with a projection of the other would put the point behind the eye, with negative w.
        ViewMatrix4(&v, all[i]->handedness, &view);
        PerspectiveMatrix(&fov, &aspect, &near, &far, all[i], &projection);
        Vector4 clip;
        ClipPoint(&view, &projection, &p, &clip);
        Vector ndc;
        NdcOf(&clip, &ndc);
        WindowOf(&ndc, &viewport, all[i], &windows[i]);
    }
    // Vulkan's flipped P11 and its window y cancel: OpenGL's pixel, bit for
    // bit. The right-handed view's x is -U, so that Direct3D sees the same
    // world mirrored: its x is the width less OpenGL's.
    EXPECT_SAME_FLOAT(windows[2].x, windows[0].x);
    EXPECT_SAME_FLOAT(windows[1].y, windows[0].y);
    EXPECT_SAME_FLOAT(windows[2].y, windows[0].y);
    // A tolerance, since the two x are rounded separately around different values and their sum
    // need not be exactly the width.
    EXPECT_NEAR(windows[0].x + windows[1].x, 300, 1e-3);
    // Direct3D and Vulkan share the depth range from 0 to 1, so their depths must agree in every
    // bit; OpenGL's goes through -1 to 1 and back and is held to a tolerance.
    EXPECT_SAME_FLOAT(windows[2].z, windows[1].z);
    EXPECT_NEAR(windows[0].z, windows[1].z, 1e-5);  // other formulas, one value
}

// A bit is set when the point is beyond its plane, for instance x < -w for left. With w = -1 the
// point (0, 0, 0.5) fails both x tests and both y tests and also z <= w, but it passes z >= 0, so
// the near bit is missing. OneToZero exchanges the near and far bits. A NaN in x or in w sets all
// the bits.
TEST(ClipCode, OnePlaneEach) {
    struct Case {
        Vector4 clip;
        DepthRange depth;
        unsigned code;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, DepthRange::MinusOneToOne, 0},
        {{1, -1, 1, 1}, DepthRange::MinusOneToOne, 0},  // on the planes is inside
        {{-1.5f, 0, 0, 1}, DepthRange::ZeroToOne, kClipLeft},
        {{1.5f, 0, 0.5f, 1}, DepthRange::ZeroToOne, kClipRight},
        {{0, -1.5f, 0.5f, 1}, DepthRange::ZeroToOne, kClipBottom},
        {{0, 1.5f, 0.5f, 1}, DepthRange::ZeroToOne, kClipTop},
        {{0, 0, -1.5f, 1}, DepthRange::MinusOneToOne, kClipNear},
        {{0, 0, -0.5f, 1}, DepthRange::MinusOneToOne, 0},
        {{0, 0, -0.5f, 1}, DepthRange::ZeroToOne, kClipNear},
        {{0, 0, -0.5f, 1}, DepthRange::OneToZero, kClipFar},
        {{0, 0, 1.5f, 1}, DepthRange::MinusOneToOne, kClipFar},
        {{0, 0, 1.5f, 1}, DepthRange::ZeroToOne, kClipFar},
        {{0, 0, 1.5f, 1}, DepthRange::OneToZero, kClipNear},
        {{0, 0, -0.0f, 1}, DepthRange::ZeroToOne, 0},
        {{2, 2, 2, 1}, DepthRange::ZeroToOne, kClipRight | kClipTop | kClipFar},
        {{0, 0, 0.5f, -1}, DepthRange::ZeroToOne, kClipLeft | kClipRight | kClipBottom | kClipTop | kClipFar},
        {{0, 0, 0, 0}, DepthRange::ZeroToOne, 0},
        {{0x1p-149f, 0, 0, 0}, DepthRange::ZeroToOne, kClipRight},  // a subnormal is not 0
        {{kNaN, 0, 0, 1}, DepthRange::ZeroToOne, kClipAll},
        {{0, 0, 0, kNaN}, DepthRange::MinusOneToOne, kClipAll},
        {{kInf, 0, 0.5f, 1}, DepthRange::ZeroToOne, kClipRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::Hex(c.clip.x) + " " + test::Hex(c.clip.y) + " " + test::Hex(c.clip.z) + " " +
                     test::Hex(c.clip.w));
        EXPECT_EQ(ClipCode(&c.clip, c.depth), c.code);
    }
}

// The outputs are compared whether or not anything is visible: a rejected segment must come back
// with its ends as given. With infinite ends on both sides of the left plane, t is infinity over
// infinity, a NaN, and the segment is rejected.
TEST(ClipSegment, InsideOutsideCrossing) {
    struct Case {
        const char* name;
        Vector4 a, b;
        DepthRange depth;
        bool visible;
        Vector4 a_out, b_out;
    };
    // Shared by a case and its reversal, which must return the same two points in the opposite
    // order.
    const Vector4 a{-3, 0, 0.5f, 1}, b{5, 0, 0.5f, 1};
    const Case cases[] = {
        {"inside, bits kept",
         {0.1f, -0.3f, 0.7f, 1},
         {-0.9f, 0.3f, 0.2f, 1},
         DepthRange::ZeroToOne,
         true,
         {0.1f, -0.3f, 0.7f, 1},
         {-0.9f, 0.3f, 0.2f, 1}},
        {"on the boundary", {-1, 1, 0, 1}, {1, -1, 1, 1}, DepthRange::ZeroToOne, true, {-1, 1, 0, 1}, {1, -1, 1, 1}},
        {"both beyond one plane",
         {2, 0, 0.5f, 1},
         {3, 0.5f, 0.5f, 1},
         DepthRange::ZeroToOne,
         false,
         {2, 0, 0.5f, 1},
         {3, 0.5f, 0.5f, 1}},
        // Left: da = -2, db = 6, t = 1/4; right: da = 4, db = -4, t = 1/2.
        {"through left and right", a, b, DepthRange::ZeroToOne, true, {-1, 0, 0.5f, 1}, {1, 0, 0.5f, 1}},
        {"reversed", b, a, DepthRange::ZeroToOne, true, {1, 0, 0.5f, 1}, {-1, 0, 0.5f, 1}},
        {"entering by near", {0, 0, -1, 1}, {0, 0, 1, 1}, DepthRange::ZeroToOne, true, {0, 0, 0, 1}, {0, 0, 1, 1}},
        {"near of minus one to one",
         {0, 0, -3, 1},
         {0, 0, 1, 1},
         DepthRange::MinusOneToOne,
         true,
         {0, 0, -1, 1},
         {0, 0, 1, 1}},
        {"far of one to zero",
         {0, 0, 0.5f, 1},
         {0, 0, -1.5f, 1},
         DepthRange::OneToZero,
         true,
         {0, 0, 0.5f, 1},
         {0, 0, 0, 1}},
        // Past the corner: the entry by the left (t = 4/7) comes after the
        // exit by the top (t = 1/5).
        {"past a corner",
         {-3, 0.5f, 0.5f, 1},
         {0.5f, 3, 0.5f, 1},
         DepthRange::ZeroToOne,
         false,
         {-3, 0.5f, 0.5f, 1},
         {0.5f, 3, 0.5f, 1}},
        {"behind the eye",
         {0, 0, 0.5f, -1},
         {0.1f, 0, 0.5f, -2},
         DepthRange::ZeroToOne,
         false,
         {0, 0, 0.5f, -1},
         {0.1f, 0, 0.5f, -2}},
        {"through the eye", {0, 0, -1, -1}, {0, 0, 1, 1}, DepthRange::ZeroToOne, true, {0, 0, 0, 0}, {0, 0, 1, 1}},
        {"NaN", {kNaN, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, DepthRange::ZeroToOne, false, {kNaN, 0, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {"infinities that cancel",
         {-kInf, 0, 0.5f, 1},
         {kInf, 0, 0.5f, 1},
         DepthRange::ZeroToOne,
         false,
         {-kInf, 0, 0.5f, 1},
         {kInf, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector4 a_out, b_out;
        EXPECT_EQ(ClipSegment(&c.a, &c.b, c.depth, &a_out, &b_out), c.visible);
        // Just the NaN case comes here, where equality could not hold even for a correct result.
        if (std::isnan(c.a_out.x)) {
            EXPECT_TRUE(std::isnan(a_out.x));
        } else {
            ExpectSame4(a_out, c.a_out);
        }
        ExpectSame4(b_out, c.b_out);
    }
}

// The parameters as the planes leave them, and the ends they give: one
// world segment (w = 1) cut where its clip image is cut.
TEST(ClipSegmentRange, ParametersOfTheMovedEnds) {
    // entry and exit are the parameters along a to b where the visible part begins and ends, 0 and
    // 1 for a segment that no plane cuts. Left only: da = -1 and db = 1, so entry = 1 / 2. A
    // segment beyond a single plane keeps 0 and 1, while the one past a corner reports its crossed
    // parameters.
    struct Case {
        const char* name;
        Vector4 a, b;
        bool visible;
        float entry, exit;
    };
    const Case cases[] = {
        {"inside", {0.1f, -0.3f, 0.7f, 1}, {-0.9f, 0.3f, 0.2f, 1}, true, 0, 1},
        {"through left and right", {-3, 0, 0.5f, 1}, {5, 0, 0.5f, 1}, true, 0.25f, 0.5f},
        {"left only", {-2, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, true, 0.5f, 1},
        // The entry 4/7 stays above the exit 1/5: nothing visible.
        {"past a corner", {-3, 0.5f, 0.5f, 1}, {0.5f, 3, 0.5f, 1}, false, 0x1.24924ap-1f, 0.2f},
        {"beyond one plane", {2, 0, 0.5f, 1}, {3, 0.5f, 0.5f, 1}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values outside 0 to 1, so an output that was not written would fail the comparison.
        float entry = -1, exit = -1;
        EXPECT_EQ(ClipSegmentRange(&c.a, &c.b, DepthRange::ZeroToOne, &entry, &exit), c.visible);
        EXPECT_SAME_FLOAT(entry, c.entry);
        EXPECT_SAME_FLOAT(exit, c.exit);
        // For a rejected segment ClipSegment hands back the ends as given, while entry may be 4/7,
        // so the two would not match.
        if (!c.visible) continue;
        Vector4 a_out, b_out, a_at, b_at;
        ClipSegment(&c.a, &c.b, DepthRange::ZeroToOne, &a_out, &b_out);
        // The parameter rounded to float must reproduce the very ends that ClipSegment moved. That
        // allows a caller to cut another form of the same segment, such as its world points, at
        // the same places.
        SegmentPoint(&c.a, &c.b, &entry, &a_at);
        SegmentPoint(&c.a, &c.b, &exit, &b_at);
        ExpectSame4(a_out, a_at);
        ExpectSame4(b_out, b_at);
    }
    // One rounding per component: -2 + (1/6 rounded) 6 = -1 + 2^-25 rounds to -1.
    const Vector4 a{-2, 0, 0.5f, 1}, b{4, 0, 0.5f, 1};
    const float t = 0x1.555556p-3f;
    Vector4 p;
    SegmentPoint(&a, &b, &t, &p);
    ExpectSame4(p, {-1, 0, 0.5f, 1});
}

// The moved ends are a + t (b - a) with t rounded to float, and the outputs
// may be the inputs.
TEST(ClipSegment, MovedEndsInPlace) {
    // left: da = -1, db = 5, t = float(1/6) = 0x1.555556p-3, and -2 + 6 t =
    // -1 + 2^-25 rounds to -1; right: da = 3, db = -3, t = 1/2, x = 1.
    Vector4 a{-2, 0, 0.5f, 1}, b{4, 0, 0.5f, 1};
    // Both new ends must come from the original a and b. If a were stored first, b would be worked
    // out from x = -1 as -1 + 5 / 2 = 1.5 instead of -2 + 6 / 2 = 1. The assertion stops the test
    // if nothing is visible, as the ends would not have moved.
    ASSERT_TRUE(ClipSegment(&a, &b, DepthRange::ZeroToOne, &a, &b));
    ExpectSame4(a, {-1, 0, 0.5f, 1});
    ExpectSame4(b, {1, 0, 0.5f, 1});
}

// The planes of the OpenGL matrix with near 1, far 3, fov 90 (t rounds to
// 1): P = (1 0 0 0 | 0 1 0 0 | 0 0 -2 -3 | 0 0 -1 0).
struct Planes {
    // Six planes in the order left, right, bottom, top, near, far. A point is on the inner side
    // where x, y, z times the first three components plus the fourth is at least 0. The struct
    // lets a function return the array by value.
    Vector4 p[6];
};

Planes OpenGLPlanes() {
    const float fov = 90, aspect = 1, near = 1, far = 3;
    Matrix4 p;
    PerspectiveMatrix(&fov, &aspect, &near, &far, &kOpenGL, &p);
    Planes planes;
    FrustumPlanes(&p, DepthRange::MinusOneToOne, planes.p);
    return planes;
}

TEST(FrustumPlanes, RowSums) {
    const Planes planes = OpenGLPlanes();
    // Each plane is the last row of P plus or minus another row: left is (0 0 -1 0) + (1 0 0 0),
    // near is (0 0 -1 0) + (0 0 -2 -3) = (0, 0, -3, -3), which holds for z <= -1. They are not
    // scaled to unit normals.
    const Vector4 expected[6] = {{1, 0, -1, 0},  {-1, 0, -1, 0}, {0, 1, -1, 0},
                                 {0, -1, -1, 0}, {0, 0, -3, -3}, {0, 0, 1, 3}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        ExpectSame4(planes.p[k], expected[k]);
    }
    // Zero to one and one to zero: near and far from row 2 alone.
    const Matrix4 m{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    Vector4 zero_to_one[6], one_to_zero[6];
    FrustumPlanes(&m, DepthRange::ZeroToOne, zero_to_one);
    FrustumPlanes(&m, DepthRange::OneToZero, one_to_zero);
    // Row 2 itself is the near plane for zero to one and the far plane for one to zero; the
    // opposite one is row 3 minus row 2, here 13 - 9 = 4 in each entry. The four side planes do
    // not depend on the range.
    ExpectSame4(zero_to_one[4], {9, 10, 11, 12});
    ExpectSame4(zero_to_one[5], {4, 4, 4, 4});
    ExpectSame4(one_to_zero[4], {4, 4, 4, 4});
    ExpectSame4(one_to_zero[5], {9, 10, 11, 12});
    ExpectSame4(zero_to_one[0], {14, 16, 18, 20});
    ExpectSame4(zero_to_one[3], {8, 8, 8, 8});
}

// The normals are not of unit length, so the radius has to be scaled by them. At z = -2 the near
// plane gives 6 - 3 = 3 with a normal of length 3: the distance is 1, and a sphere of radius 1
// touches it from inside. Touching from outside still counts as intersecting. A NaN centre or an
// infinite radius also gives Intersecting, so such a sphere is not culled.
TEST(ClassifySphere, InsideIntersectingOutside) {
    const Planes planes = OpenGLPlanes();  // the view's frustum: z from -1 to -3
    struct Case {
        const char* name;
        Vector centre;
        float radius;
        Containment expected;
    };
    const Case cases[] = {
        {"well inside", {0, 0, -2}, 0.5f, Containment::Inside},
        {"touching far and near from inside", {0, 0, -2}, 1, Containment::Inside},
        {"across far", {0, 0, -2}, 1.5f, Containment::Intersecting},
        {"touching far from outside", {0, 0, -4}, 1, Containment::Intersecting},
        {"beyond far", {0, 0, -10}, 1, Containment::Outside},
        {"behind the eye", {0, 0, 5}, 1, Containment::Outside},
        {"a point inside", {0.5f, -0.5f, -2}, 0, Containment::Inside},
        {"a point on the left plane", {-2, 0, -2}, 0, Containment::Inside},
        {"beside, beyond the left plane", {-5, 0, -2}, 1, Containment::Outside},
        {"NaN centre", {kNaN, 0, -2}, 1, Containment::Intersecting},
        {"infinite radius", {0, 0, -2}, kInf, Containment::Intersecting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifySphere(planes.p, &c.centre, &c.radius), c.expected);
    }
}

// A box is outside when it lies wholly beyond one plane, and inside when no corner is beyond any.
// The box at the far face fails by little: at z = -2.99 the frustum reaches x = -2.99, and its
// corner is at -3. A NaN corner gives Intersecting, as for spheres.
TEST(ClassifyBox, InsideIntersectingOutside) {
    const Planes planes = OpenGLPlanes();
    struct Case {
        const char* name;
        Vector lo, hi;
        Containment expected;
    };
    const Case cases[] = {
        {"inside", {-0.5f, -0.5f, -2.5f}, {0.5f, 0.5f, -1.5f}, Containment::Inside},
        {"filling the far face", {-3, -3, -3}, {3, 3, -2.99f}, Containment::Intersecting},
        {"across far", {-0.5f, -0.5f, -3.5f}, {0.5f, 0.5f, -1.5f}, Containment::Intersecting},
        {"beyond far", {-0.5f, -0.5f, -6}, {0.5f, 0.5f, -4}, Containment::Outside},
        {"around the whole frustum", {-10, -10, -10}, {10, 10, 10}, Containment::Intersecting},
        {"beside the left plane", {-9, -1, -2.5f}, {-5, 1, -1.5f}, Containment::Outside},
        {"a point on the near plane", {0, 0, -1}, {0, 0, -1}, Containment::Inside},
        {"NaN corner", {kNaN, -0.5f, -2.5f}, {0.5f, 0.5f, -1.5f}, Containment::Intersecting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyBox(planes.p, &c.lo, &c.hi), c.expected);
    }
}

// The batches give the single forms' bits, on any number of threads.
TEST(ClipPoints, SameBitsAsSingleForms) {
    const ViewMatrix v = Frame({3, 3, -3}, {1, 1, 1});
    Matrix4 view, projection;
    ViewMatrix4(&v, Handedness::Right, &view);
    const float fov = 55, aspect = 1.25f, near = 0.1f, far = 20;
    PerspectiveMatrix(&fov, &aspect, &near, &far, &kVulkan, &projection);
    const Viewport viewport{0.5f, 0, 1000, 800};
    std::vector<Vector> points;
    // 17, 13 and 7 have no common factor and their product, 1547, exceeds 1000, so no two points
    // are equal and a result stored at the wrong index shows up.
    for (int i = 0; i < 1000; ++i) {
        points.push_back({static_cast<float>(i % 17) * 0.37f - 3, static_cast<float>(i % 13) * 0.21f - 1.3f,
                          static_cast<float>(i % 7) * 1.1f - 2});
    }
    std::vector<Vector4> clips(points.size());
    std::vector<Vector> windows(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        ClipPoint(&view, &projection, &points[i], &clips[i]);
        Vector ndc;
        NdcOf(&clips[i], &ndc);
        WindowOf(&ndc, &viewport, &kVulkan, &windows[i]);
    }
    // 0 asks for every core. 3 does not divide 1000, so the points cannot be shared out evenly.
    for (unsigned threads : {1u, 0u, 3u}) {
        SCOPED_TRACE(threads);
        std::vector<Vector4> batch_clips(points.size());
        std::vector<Vector> batch_windows(points.size());
        ClipPoints(&view, &projection, points.data(), batch_clips.data(), points.size(), threads);
        // The input is the clips of the single form and not batch_clips, so a difference in
        // ClipPoints does not show up again as one in WindowPoints.
        WindowPoints(clips.data(), clips.size(), &viewport, &kVulkan, batch_windows.data(), threads);
        for (std::size_t i = 0; i < points.size(); ++i) {
            ExpectSame4(batch_clips[i], clips[i]);
            EXPECT_SAME_VECTOR(batch_windows[i], windows[i]);
        }
    }
    std::vector<Vector4> one(1);
    ClipPoints(&view, &projection, points.data(), one.data(), 1);
    ExpectSame4(one[0], clips[0]);
    // With a count of 0 the output may be null, as nothing is written.
    ClipPoints(&view, &projection, points.data(), nullptr, 0);
    WindowPoints(clips.data(), 0, &viewport, &kVulkan, nullptr);
}

}  // namespace
}  // namespace viewing
