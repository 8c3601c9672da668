// OrbitCamera: the directions its header states, exact where the sines and
// cosines are, and the formula's order and single rounding; OrbitAngles,
// its inverse.

#include "viewing/orbit.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "test_util.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {
namespace {

Camera Orbit(Vector at, float distance, float azimuth, float elevation) {
    Camera c;
    OrbitCamera(&at, &distance, &azimuth, &elevation, &c);
    return c;
}

TEST(OrbitCamera, DirectionsOfTheAngles) {
    struct Row {
        float azimuth, elevation;
        Vector from, n;  // LookFrom for LookAt (0, 0, 0) at distance 4, and N
    };
    const Row rows[] = {
        {0, 0, {0, 0, -4}, {-0.0f, -0.0f, 1}},   // on the -z side, looking toward +z
        {90, 0, {4, 0, 0}, {-1, -0.0f, -0.0f}},  // on the +x side
        {180, 0, {0, 0, 4}, {-0.0f, -0.0f, -1}}, {-90, 0, {-4, 0, 0}, {1, -0.0f, -0.0f}},
        {360, 0, {0, 0, -4}, {-0.0f, -0.0f, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.azimuth);
        const Camera c = Orbit({0, 0, 0}, 4, row.azimuth, row.elevation);
        EXPECT_SAME_VECTOR(c.LookFrom, row.from);
        ViewMatrix m;
        ComputeViewMatrix(&c, &m);
        EXPECT_SAME_VECTOR((Vector{m.m[6], m.m[7], m.m[8]}), row.n);
    }
}

TEST(OrbitCamera, StraightAboveOrBelowHasNoFrame) {
    for (float elevation : {90.0f, -90.0f}) {
        const Camera c = Orbit({1, 2, 3}, 5, 30, elevation);
        EXPECT_SAME_FLOAT(c.LookFrom.y, 2 + (elevation > 0 ? 5.0f : -5.0f));
        EXPECT_EQ(CheckFrameDomain(&c), FrameDomain::Vertical);
    }
    // Just off the pole the frame exists.
    const Camera near_pole = Orbit({1, 2, 3}, 5, 30, 89.9f);
    EXPECT_EQ(CheckFrameDomain(&near_pole), FrameDomain::Usable);
}

TEST(OrbitCamera, ExactWhereTheSinesAreAndLookAtKept) {
    // sin 30 = 1/2 and cos 60 = 1/2 exactly: (1, 2, 3) + 10 (1/2 * 1, 0, -(1 * cos 30)).
    const Camera c = Orbit({1, 2, 3}, 10, 30, 0);
    EXPECT_SAME_FLOAT(c.LookFrom.x, 6.0f);
    EXPECT_SAME_FLOAT(c.LookFrom.y, 2.0f);
    EXPECT_SAME_FLOAT(c.LookFrom.z, static_cast<float>(3.0L - 10.0L * CosDegrees(30)));
    EXPECT_SAME_VECTOR(c.LookAt, (Vector{1, 2, 3}));
    const Camera up = Orbit({0, 0, 0}, 8, 0, 30);
    EXPECT_SAME_FLOAT(up.LookFrom.y, 4.0f);
}

TEST(OrbitCamera, ProductOfTheDoublesThenOneRounding) {
    // ce sa in extended precision, times the distance, plus LookAt.x, rounded
    // to float once: the same as the long double computation where that is
    // the x87 type, and never a product rounded to float on the way.
    const float distance = 3.7f, azimuth = 33.3f, elevation = 12.9f;
    const Camera c = Orbit({0.25f, -1.5f, 1e6f}, distance, azimuth, elevation);
    const double ca = CosDegrees(azimuth), sa = SinDegrees(azimuth);
    const double ce = CosDegrees(elevation), se = SinDegrees(elevation);
    if (std::numeric_limits<long double>::digits == 64) {
        const long double d = distance;
        EXPECT_SAME_FLOAT(c.LookFrom.x, static_cast<float>(0.25L + d * (static_cast<long double>(ce) * sa)));
        EXPECT_SAME_FLOAT(c.LookFrom.y, static_cast<float>(-1.5L + d * static_cast<long double>(se)));
        EXPECT_SAME_FLOAT(c.LookFrom.z, static_cast<float>(1e6L - d * (static_cast<long double>(ce) * ca)));
    }
    EXPECT_SAME_VECTOR(c.LookAt, (Vector{0.25f, -1.5f, 1e6f}));
}

TEST(OrbitCamera, OutsideTheDomainIeeeValues) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite angle has no sine: NaN in every component it enters.
    const Camera c = Orbit({1, 2, 3}, 5, inf, 0);
    EXPECT_TRUE(c.LookFrom.x != c.LookFrom.x && c.LookFrom.z != c.LookFrom.z);
    EXPECT_SAME_FLOAT(c.LookFrom.y, 2.0f);
    // A zero distance leaves the camera on its target: no frame.
    const Camera same = Orbit({1, 2, 3}, 0, 30, 20);
    EXPECT_SAME_VECTOR(same.LookFrom, (Vector{1, 2, 3}));
    EXPECT_EQ(CheckFrameDomain(&same), FrameDomain::SamePoint);
}

// OrbitAngles: exact where D lies along an axis or at 45 degrees between two,
// OrbitCamera's camera given back for the axes, the elevation held a degree
// short of the vertical, and no angles where |D| is not a positive float.
TEST(OrbitAngles, TheAnglesOfTheFrameDifference) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        Vector from, at;
        bool ok;
        float distance, azimuth, elevation;
    };
    const Row rows[] = {
        {{1, 2, -1}, {1, 2, 3}, true, 4, 0, 0},    // on the -z side, looking toward +z
        {{5, 2, 3}, {1, 2, 3}, true, 4, 90, 0},    // the +x side
        {{1, 2, 7}, {1, 2, 3}, true, 4, 180, 0},   // the +z side
        {{-3, 2, 3}, {1, 2, 3}, true, 4, -90, 0},  // the -x side
        {{3, 0, -3}, {0, 0, 0}, true, 4.2426405f, 45, 0},
        {{0, 3, -3}, {0, 0, 0}, true, 4.2426405f, 0, 45},
        {{1, 6, 3}, {1, 2, 3}, true, 4, 180, 89},      // straight above: held, and atan2(+0, -0) is 180
        {{1, -2, 3}, {1, 2, 3}, true, 4, 180, -89},    // straight below
        {{1e-30f, 1, 0}, {0, 0, 0}, true, 1, 90, 89},  // a frame, but an elevation of 90 as a float
        {{1, 2, 3}, {1, 2, 3}, false, 0, 0, 0},
        {{3e38f, 0, 0}, {-3e38f, 0, 0}, false, 0, 0, 0},  // D overflows
        {{inf, 0, 0}, {0, 0, 0}, false, 0, 0, 0},
        {{nan, 0, 0}, {0, 0, 0}, false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from.x << " " << row.from.y << " " << row.from.z);
        const Camera camera{row.from, row.at};
        float distance = -1, azimuth = -1, elevation = -1;
        ASSERT_EQ(OrbitAngles(&camera, &distance, &azimuth, &elevation), row.ok);
        if (!row.ok) {
            EXPECT_SAME_FLOAT(distance, -1.0f);  // nothing written
            EXPECT_SAME_FLOAT(azimuth, -1.0f);
            EXPECT_SAME_FLOAT(elevation, -1.0f);
            continue;
        }
        EXPECT_SAME_FLOAT(distance, row.distance);
        EXPECT_SAME_FLOAT(azimuth, row.azimuth);
        EXPECT_SAME_FLOAT(elevation, row.elevation);
    }
}

TEST(OrbitAngles, OrbitCameraOfTheAxesAnglesGivesTheCameraBack) {
    for (const float azimuth : {0.0f, 90.0f, 180.0f, -90.0f}) {
        SCOPED_TRACE(azimuth);
        const Camera c = Orbit({1, 2, 3}, 4, azimuth, 0);
        float distance, a, e;
        ASSERT_TRUE(OrbitAngles(&c, &distance, &a, &e));
        EXPECT_SAME_FLOAT(a, azimuth);
        EXPECT_SAME_FLOAT(e, 0.0f);
        EXPECT_SAME_VECTOR(Orbit(c.LookAt, distance, a, e).LookFrom, c.LookFrom);
    }
}

}  // namespace
}  // namespace viewing
