#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "test_util.hpp"
#include "viewing/projection.hpp"

namespace viewing {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// 0/0 and inf*0 on the x87: the default NaN, sign set, on every build.
const float kDefaultNaN = std::bit_cast<float>(0xFFC00000u);

ViewMatrix Frame(Vector from, Vector at) {
    const Camera camera{from, at};
    ViewMatrix m;
    ComputeViewMatrix(&camera, &m);
    return m;
}

const ViewMatrix kAxisFrame = Frame({0, 0, 0}, {0, 0, 1});  // U, V, N the world's axes, some zeros negative
const ViewMatrix kWorkedFrame = Frame({3, 3, -3}, {1, 1, 1});

struct RayCase {
    const ViewMatrix* matrix;
    float fov;
    std::int32_t width, height;
    float sx, sy;
    Vector direction;
};

// The worked frame's rows are N = (-0x1.a20bd8p-2, -0x1.a20bd8p-2,
// 0x1.a20bd8p-1) and so on; these bits agree with the same formulas in quad.
const RayCase kRayCases[] = {
    // The centre: dx = dy = 0, the ray is N itself.
    {&kWorkedFrame, 60, 320, 200, 160, 100, {-0x1.a20bd8p-2f, -0x1.a20bd8p-2f, 0x1.a20bd8p-1f}},
    // Where the world origin lands: back along (-3, -3, 3), to a few ulps.
    {&kWorkedFrame, 60, 320, 200, 84.1053391f, 138.729828f, {-0x1.3988e2p-1f, -0x1.3988ep-1f, 0x1.3988e4p-1f}},
    {&kWorkedFrame, 60, 320, 200, 200.477158f, 53.5242043f, {-0x1.4e6fep-2f, -0x1.4e6fe6p-3f, 0x1.f5a7dp-1f}},
    {&kWorkedFrame, 60, 800, 600, 400.5f, 300.5f, {-0x1.a13494p-2f, -0x1.a2f21ep-2f, 0x1.a20818p-1f}},
    {&kWorkedFrame, 90, 800, 600, 0, 0, {-0x1.7c3952p+0f, 0x1.025de4p-1f, 0x1.780764p-1f}},
    // Fov 90 on the axis frame: kx = 160, ky = 100, the corners at +-1.
    {&kAxisFrame, 90, 320, 200, 320, 100, {1, 0, 1}},
    {&kAxisFrame, 90, 320, 200, 0, 0, {-1, 1, 1}},
    {&kAxisFrame, 90, 320, 200, 160, 100, {0, 0, 1}},
    // Outside the domain: IEEE values.
    {&kAxisFrame, 0, 320, 200, 10, 20, {0, 0, 1}},  // infinite scales: dx = dy = 0, N but for zeros
    {&kAxisFrame, 0, 1, 1, 10, 20, {kDefaultNaN, kDefaultNaN, kDefaultNaN}},  // scales 0 / 0
    {&kAxisFrame, 90, 1, 1, 1, 0, {kDefaultNaN, kDefaultNaN, kDefaultNaN}},   // scales 0: 1/0, 0/0
    {&kAxisFrame, 90, 200, 320, 50, 10, {kDefaultNaN, kInf, kDefaultNaN}},    // ky = 0: dy infinite
    {&kAxisFrame, 90, 200, 320, 50, 160, {kDefaultNaN, kDefaultNaN, kDefaultNaN}},
    {&kAxisFrame, 90, 320, 0, 1, 1, {kNaN, kNaN, kNaN}},  // no quotient
    {&kAxisFrame, 90, kMin, -1, 1, 1, {kNaN, kNaN, kNaN}},
    {&kAxisFrame, 90, 320, 200, kNaN, 100, {kNaN, kNaN, kNaN}},  // the position's NaN carries
    {&kAxisFrame, 90, 320, 200, kInf, 100, {kInf, kDefaultNaN, kDefaultNaN}},
    {&kAxisFrame, 90, 320, 200, 160, -kInf, {kDefaultNaN, kInf, kDefaultNaN}},
    {&kAxisFrame, kNaN, 320, 200, 1, 1, {kNaN, kNaN, kNaN}},  // NaN scales
};

TEST(UnprojectPoint, KnownRays) {
    for (const RayCase& c : kRayCases) {
        SCOPED_TRACE(test::Hex(c.fov) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     test::Hex(c.sx) + " " + test::Hex(c.sy));
        Vector d{};
        UnprojectPoint(c.matrix, c.sx, c.sy, &c.fov, c.width, c.height, &d);
        EXPECT_SAME_VECTOR(d, c.direction);
        UnprojectPoints(c.matrix, &c.sx, &c.sy, 1, &c.fov, c.width, c.height, &d);
        EXPECT_SAME_VECTOR(d, c.direction);
    }
}

TEST(UnprojectPoints, SameBitsAsOnePointAtATime) {
    std::vector<float> sx, sy;
    for (const RayCase& c : kRayCases) {
        sx.push_back(c.sx);
        sy.push_back(c.sy);
    }
    const float specials[] = {0, -0.0f, 0.5f, 160, 100, -1, 1e-30f, 3e38f, -3e38f, kInf, -kInf, kNaN, 0x1p-149f};
    for (float a : specials) {
        for (float b : specials) {
            sx.push_back(a);
            sy.push_back(b);
        }
    }
    for (int i = 0; i < 4000; ++i) {  // the same positions as fractions of pixels, over and beyond the raster
        sx.push_back(static_cast<float>(i % 97) * 7.125f - 40);
        sy.push_back(static_cast<float>(i % 89) * 5.0625f - 30);
    }
    const struct {
        const ViewMatrix* matrix;
        float fov;
        std::int32_t width, height;
    } rasters[] = {{&kWorkedFrame, 60, 320, 200}, {&kWorkedFrame, 10, 1920, 1080}, {&kAxisFrame, 0, 320, 200},
                   {&kAxisFrame, 90, 200, 320},   {&kWorkedFrame, 60, 320, 0},     {&kWorkedFrame, 60, 1, 1}};
    for (const auto& r : rasters) {
        std::vector<Vector> batch(sx.size());
        UnprojectPoints(r.matrix, sx.data(), sy.data(), sx.size(), &r.fov, r.width, r.height, batch.data());
        for (std::size_t i = 0; i < sx.size(); ++i) {
            Vector one;
            UnprojectPoint(r.matrix, sx[i], sy[i], &r.fov, r.width, r.height, &one);
            ASSERT_EQ(test::Bits(one.x), test::Bits(batch[i].x)) << "position " << i;
            ASSERT_EQ(test::Bits(one.y), test::Bits(batch[i].y)) << "position " << i;
            ASSERT_EQ(test::Bits(one.z), test::Bits(batch[i].z)) << "position " << i;
        }
    }
    UnprojectPoints(&kWorkedFrame, nullptr, nullptr, 0, &rasters[0].fov, 320, 200, nullptr);  // nothing to do
}

// The round trip: a point along the ray of a pixel's centre, at a depth
// from 0.5 to 1000, stored as floats, projects back into that pixel.

class Random {  // splitmix64: the same draws on every build
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
    float Between(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * Unit()); }
    std::int32_t Below(std::int32_t n) { return static_cast<std::int32_t>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

struct Regime {
    const char* name;
    double reach;           // LookFrom and LookAt within +-reach on each axis
    double fov_lo, fov_hi;  // degrees
    double floor;           // the least share of round trips that land, measured
};

// from + t d: the product exact in double, the sum rounded to double, then
// to float, the same on every build.
float Along(float from, float t, float d) {
    const double product = static_cast<double>(t) * static_cast<double>(d);
    const double sum = static_cast<double>(from) + product;
    return static_cast<float>(sum);
}

struct Rate {
    long trials = 0, landed = 0;
};

Rate RoundTrips(const Regime& regime, int cameras, std::uint64_t seed) {
    const std::int32_t rasters[][2] = {{320, 200}, {640, 480}, {800, 600}, {1024, 768}, {1920, 1080}, {100, 100}};
    Random r(seed);
    Rate rate;
    for (int n = 0; n < cameras;) {
        const Camera camera{{r.Between(-regime.reach, regime.reach), r.Between(-regime.reach, regime.reach),
                             r.Between(-regime.reach, regime.reach)},
                            {r.Between(-regime.reach, regime.reach), r.Between(-regime.reach, regime.reach),
                             r.Between(-regime.reach, regime.reach)}};
        if (CheckFrameDomain(&camera) != FrameDomain::Usable) continue;
        ++n;
        ViewMatrix m;
        ComputeViewMatrix(&camera, &m);
        const float fov = r.Between(regime.fov_lo, regime.fov_hi);
        const auto& raster = rasters[r.Below(6)];
        for (int k = 0; k < 4; ++k) {
            const std::int32_t i = r.Below(raster[0]), j = r.Below(raster[1]);
            Vector d;
            UnprojectPoint(&m, static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f, &fov, raster[0], raster[1],
                           &d);
            // The ray's view depth is 1: t is the point's depth.
            for (float t : {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 30.0f, 100.0f, 300.0f, 1000.0f}) {
                Vector p{Along(camera.LookFrom.x, t, d.x), Along(camera.LookFrom.y, t, d.y),
                         Along(camera.LookFrom.z, t, d.z)};
                float sx, sy;
                ProjectPoint(&m, &p, &sx, &sy, &fov, raster[0], raster[1]);
                ++rate.trials;
                rate.landed += sx >= static_cast<float>(i) && sx < static_cast<float>(i + 1) &&
                               sy >= static_cast<float>(j) && sy < static_cast<float>(j + 1);
            }
        }
    }
    return rate;
}

// Ordinary cameras: within +-100, fields of 10 to 120 degrees.
TEST(UnprojectPoint, RayOfAPixelCentreProjectsBackIntoThePixel) {
    const Regime ordinary{"+-100, fov 10-120", 100, 10, 120, 1};
    const Rate rate = RoundTrips(ordinary, 10000, 1);
    std::printf("%-24s %6ld of %6ld\n", ordinary.name, rate.landed, rate.trials);
    EXPECT_EQ(rate.landed, rate.trials);
}

// Where it cannot hold: a narrow field makes a pixel narrower than the float
// steps of the point, and so do coordinates far from the origin. Each share
// is held to a floor a little below the one measured (bench/README.md): the
// draws and the harness's arithmetic are the same on every build.
TEST(UnprojectPoint, RoundTripRatesOutsideTheOrdinary) {
    const Regime regimes[] = {
        {"+-100, fov 1-10", 100, 1, 10, 0.999},       {"+-100, fov 0.1-1", 100, 0.1, 1, 0.95},
        {"+-100, fov 0.01-0.1", 100, 0.01, 0.1, 0.7}, {"+-1e3, fov 10-120", 1e3, 10, 120, 0.999},
        {"+-1e4, fov 10-120", 1e4, 10, 120, 0.95},    {"+-1e5, fov 10-120", 1e5, 10, 120, 0.7},
        {"+-1e6, fov 10-120", 1e6, 10, 120, 0.45},    {"+-100, fov 120-179", 100, 120, 179, 1},
    };
    for (const Regime& regime : regimes) {
        const Rate rate = RoundTrips(regime, 5000, 2);
        const double share = static_cast<double>(rate.landed) / static_cast<double>(rate.trials);
        std::printf("%-24s %6ld of %6ld (%.2f%%)\n", regime.name, rate.landed, rate.trials, 100 * share);
        EXPECT_GE(share, regime.floor) << regime.name;
    }
}

}  // namespace
}  // namespace viewing
