// OrbitCamera: the directions its header states, exact where the sines and
// cosines are, and the formula's order and single rounding.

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

}  // namespace
}  // namespace viewing
