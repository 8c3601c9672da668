// Every path of the batch functions against the scalar model path: the same
// bits on points of every kind, and the fallback taken where the double
// evaluation cannot decide.

#include "batch/batch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "test_util.hpp"
#include "viewing/projection.hpp"

namespace viewing::batch {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using test::Frame;

const ViewMatrix kAxisFrame = Frame({0, 0, 0}, {0, 0, 1});
const ViewMatrix kWorkedFrame = Frame({3, 3, -30}, {1, 1, 1});
// Rows (1, 1, 1 | 0) twice and (0, 0, 0 | 1): the sums' rounding turns on
// the whole extended significand.
const ViewMatrix kSumFrame = {{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}};
// Views among the subnormals and at the least normals, where a float's
// cell of doubles ends.
const ViewMatrix kTinyFrame = {{0x1p-100f, 0, 0, 0, 0x1p-100f, 0, 0, 0, 0x1p-100f, 0, 0, 0}};
// A shift near the float range's end: views that overflow or nearly do.
const ViewMatrix kFarFrame = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0x1.fffffep127f, -0x1p127f, 0}};

struct Raster {
    float fov;
    std::int32_t width, height;
};

std::vector<BatchPath> VectorPaths() {
    std::vector<BatchPath> paths;
    for (BatchPath p : AvailablePaths()) {
        if (p != BatchPath::Scalar) paths.push_back(p);
    }
    return paths;
}

struct Result {
    std::vector<Vector> views;
    std::vector<float> sx, sy;
    BatchStats stats;
};

enum class Call { Transform, Project, Screen };

// The batch on one path, with a canary past each array's end. For Screen
// the views are the points as the call left them.
Result Run(BatchPath path, const ViewMatrix& m, const Raster& r, const std::vector<Vector>& points, Call call) {
    const std::size_t n = points.size();
    constexpr float kCanary = 0x1.234566p-7f;
    std::vector<Vector> views = points;
    views.push_back({kCanary, kCanary, kCanary});
    std::vector<float> sx(n + 1, kCanary), sy(n + 1, kCanary);
    Result result;
    switch (call) {
    case Call::Transform:
        TransformPointsWith(path, &m, views.data(), n, &result.stats);
        break;
    case Call::Project:
        ProjectPointsWith(path, &m, views.data(), sx.data(), sy.data(), n, &r.fov, r.width, r.height, &result.stats);
        break;
    case Call::Screen:
        ProjectPointsToScreenWith(path, &m, views.data(), sx.data(), sy.data(), n, &r.fov, r.width, r.height,
                                  &result.stats);
        break;
    }
    EXPECT_EQ(test::Bits(views[n].x), test::Bits(kCanary));
    EXPECT_EQ(test::Bits(views[n].z), test::Bits(kCanary));
    EXPECT_EQ(test::Bits(sx[n]), test::Bits(kCanary));
    EXPECT_EQ(test::Bits(sy[n]), test::Bits(kCanary));
    views.pop_back();
    sx.pop_back();
    sy.pop_back();
    result.views = views;
    result.sx = sx;
    result.sy = sy;
    return result;
}

// Every vector path against the scalar one, bit for bit (NaNs included: the
// vector paths leave every NaN to the model's arithmetic), and
// ProjectPointsToScreen on every path against ProjectPoints's screen, the
// points left as they were. Adds each vector path's fallbacks in
// ProjectPoints and in ProjectPointsToScreen to stats.
void ExpectSameAsScalar(const ViewMatrix& m, const Raster& r, const std::vector<Vector>& points,
                        std::vector<BatchStats>* stats = nullptr) {
    const char* const kNames[] = {" TransformPoints", " ProjectPoints", " ProjectPointsToScreen"};
    const Result scalar_project = Run(BatchPath::Scalar, m, r, points, Call::Project);
    for (Call call : {Call::Transform, Call::Project, Call::Screen}) {
        const Result scalar = call == Call::Project ? scalar_project : Run(BatchPath::Scalar, m, r, points, call);
        for (BatchPath path : call == Call::Screen ? AvailablePaths() : VectorPaths()) {
            SCOPED_TRACE(PathName(path) + std::string(kNames[static_cast<int>(call)]));
            const Result got = path == BatchPath::Scalar ? scalar : Run(path, m, r, points, call);
            for (std::size_t i = 0; i < points.size(); ++i) {
                SCOPED_TRACE("point " + std::to_string(i) + ": " + test::Hex(points[i].x) + " " +
                             test::Hex(points[i].y) + " " + test::Hex(points[i].z));
                const Vector& view = call == Call::Screen ? points[i] : scalar.views[i];
                ASSERT_EQ(0, std::memcmp(&got.views[i], &view, sizeof(Vector)));
                if (call != Call::Transform) {
                    ASSERT_EQ(test::Bits(got.sx[i]), test::Bits(scalar_project.sx[i]));
                    ASSERT_EQ(test::Bits(got.sy[i]), test::Bits(scalar_project.sy[i]));
                }
            }
            if (call != Call::Transform && path != BatchPath::Scalar && stats != nullptr) stats->push_back(got.stats);
        }
    }
}

TEST(BatchPaths, ScalarFirstAndTheFastestAvailable) {
    const std::vector<BatchPath> paths = AvailablePaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), BatchPath::Scalar);
    EXPECT_TRUE(IsAvailable(FastestPath()));
#if defined(__x86_64__)
    EXPECT_TRUE(IsAvailable(BatchPath::Sse2));
    EXPECT_TRUE(IsAvailable(BatchPath::Double));
#endif
#if defined(__aarch64__)
    EXPECT_TRUE(IsAvailable(BatchPath::Neon));
    EXPECT_EQ(FastestPath(), BatchPath::Neon);
#endif
#if defined(__wasm__)
    EXPECT_TRUE(IsAvailable(BatchPath::Double));
    EXPECT_EQ(FastestPath(), IsAvailable(BatchPath::WasmSimd) ? BatchPath::WasmSimd : BatchPath::Double);
#endif
}

// Results on a float rounding boundary, or within a few units of 2^-64 of
// one: no double evaluation can decide them, so every vector path must
// recompute them, and still give the model's bits.
TEST(BatchPaths, NearARoundingBoundaryTakesTheFallback) {
    const struct {
        const char* what;
        const ViewMatrix* matrix;
        Raster raster;
        Vector point;
        Vector view;     // the model's
        bool on_screen;  // the screen undecided rather than the view
    } cases[] = {
        // x' = (1 + 2^-24) + 2^-e: the float midpoint, tipped by 2^-e.
        {"sum on the midpoint", &kSumFrame, {90, 320, 200}, {1, 0x1p-24f, 0}, {1, 1, 1}, false},
        {"sum 2^-64 above", &kSumFrame, {90, 320, 200}, {1, 0x1p-24f, 0x1p-64f}, {1, 1, 1}, false},
        {"sum 2^-63 above",
         &kSumFrame,
         {90, 320, 200},
         {1, 0x1p-24f, 0x1p-63f},
         {0x1.000002p0f, 0x1.000002p0f, 1},
         false},
        {"sum 2^-62 below", &kSumFrame, {90, 320, 200}, {1, 0x1p-24f, -0x1p-62f}, {1, 1, 1}, false},
        {"sum 2^-60 above",
         &kSumFrame,
         {90, 320, 200},
         {1, 0x1p-24f, 0x1p-60f},
         {0x1.000002p0f, 0x1.000002p0f, 1},
         false},
        {"sum 2^-54 below", &kSumFrame, {90, 320, 200}, {1, 0x1p-24f, -0x1p-54f}, {1, 1, 1}, false},
        // kx = ky = hw = hh = 128: sx = 128 + x 2^-3 on the midpoint
        // 128 + 2^-17, sy = 128 - y 2^-3 on 128 - 2^-18, ties to even.
        {"sx on the midpoint", &kAxisFrame, {90, 256, 256}, {0x1p-14f, 0, 1024}, {0x1p-14f, 0, 1024}, true},
        {"sx a tie upward", &kAxisFrame, {90, 256, 256}, {0x3p-14f, 0, 1024}, {0x3p-14f, 0, 1024}, true},
        {"sy on the midpoint", &kAxisFrame, {90, 256, 256}, {0, 0x1p-15f, 1024}, {0, 0x1p-15f, 1024}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vector view = c.point;
        TransformPoint(c.matrix, &view);
        EXPECT_SAME_VECTOR(view, c.view);
        std::vector<BatchStats> stats;
        ExpectSameAsScalar(*c.matrix, c.raster, {c.point}, &stats);
        EXPECT_EQ(stats.size(), 2 * VectorPaths().size());
        for (const BatchStats& s : stats) {
            EXPECT_EQ(c.on_screen ? s.screen_fallbacks : s.view_fallbacks, 1u);
        }
    }
}

// Points of every kind: ordinary, far, tiny, subnormal, in the eye's plane,
// behind the camera, zeros of either sign, infinite and NaN.
std::vector<Vector> AwkwardPoints() {
    std::vector<Vector> points;
    const float specials[] = {0,      -0.0f, 1,     -1,   0x1p-149f, -0x1p-149f, 0x1p-126f, 3e38f,
                              -3e38f, kInf,  -kInf, kNaN, 1e-20f,    7.25f,      -2.5f};
    for (float a : specials) {
        for (float b : specials) {
            points.push_back({a, b, 5});
            points.push_back({a, 2, b});
            points.push_back({-0.0f, a, b});
        }
    }
    std::mt19937 rng(20261231);
    std::uniform_real_distribution<float> coordinate(-100, 100);
    std::uniform_int_distribution<int> scale(-40, 20);
    for (int i = 0; i < 5000; ++i) {
        points.push_back({std::ldexp(coordinate(rng), scale(rng)), std::ldexp(coordinate(rng), scale(rng)),
                          std::ldexp(coordinate(rng), scale(rng))});
    }
    return points;
}

TEST(BatchPaths, AwkwardPointsOnEveryRaster) {
    const std::vector<Vector> points = AwkwardPoints();
    const ViewMatrix* matrices[] = {&kAxisFrame, &kWorkedFrame, &kSumFrame, &kTinyFrame, &kFarFrame};
    const Raster rasters[] = {{60, 320, 200}, {90, 256, 256},  {45, 100, 100},
                              {90, 200, 320}, {179.99f, 3, 3}, {60, -641, 479}};
    for (const ViewMatrix* m : matrices) {
        for (const Raster& r : rasters) ExpectSameAsScalar(*m, r, points);
    }
}

// The setups that the vector paths leave whole to the scalar one, and
// rasters without an integer quotient: the same bits all the same.
TEST(BatchPaths, DegenerateSetups) {
    const std::vector<Vector> points = AwkwardPoints();
    const ViewMatrix infinite = {{1, 0, 0, 0, kInf, 0, 0, 0, 1, 0, 0, 0}};
    const ViewMatrix not_a_number = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, kNaN, 0}};
    const struct {
        const char* what;
        const ViewMatrix* matrix;
        Raster raster;
    } cases[] = {
        {"half width 0", &kWorkedFrame, {60, 1, 200}},
        {"half height 0", &kWorkedFrame, {60, 320, 1}},
        {"fov 0: infinite scales", &kWorkedFrame, {0, 320, 200}},
        {"fov NaN", &kWorkedFrame, {kNaN, 320, 200}},
        {"no quotient", &kWorkedFrame, {60, 320, 0}},
        {"INT32_MIN / -1", &kWorkedFrame, {60, std::numeric_limits<std::int32_t>::min(), -1}},
        {"infinite matrix element", &infinite, {60, 320, 200}},
        {"NaN matrix element", &not_a_number, {60, 320, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSameAsScalar(*c.matrix, c.raster, points);
    }
}

// Points within r of centre, drawn from seed.
std::vector<Vector> SceneAround(Vector centre, float r, unsigned seed, std::size_t count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-r, r);
    std::vector<Vector> points(count);
    for (Vector& p : points) {
        const float x = d(rng), y = d(rng), z = d(rng);
        p = {centre.x + x, centre.y + y, centre.z + z};
    }
    return points;
}

Vector Scaled(Vector direction, float distance) {
    return {direction.x * distance, direction.y * distance, direction.z * distance};
}

// Cameras far from the origin: the shift of a row is about the camera's
// distance, and where the scene is far too, the products and the shift
// cancel. Each row: the camera's direction from the scene, its distance, the
// scene's distance from the origin (along another direction) and radius.
TEST(BatchPaths, DistantCameras) {
    const Vector oblique{0.6f, 0.45f, -0.66f}, elsewhere{-0.31f, 0.52f, 0.79f};
    const Vector axis{0, 0, -1}, diagonal{1, 1, 1};
    const struct {
        const char* what;
        Vector direction;
        float distance;
        float scene_distance;
        float radius;
    } cases[] = {
        {"scene at the origin, camera at 1e3", oblique, 1e3f, 0, 10},
        {"scene at the origin, camera at 1e6", oblique, 1e6f, 0, 10},
        {"scene at the origin, camera at 1e9", oblique, 1e9f, 0, 10},
        {"scene at the origin, camera at 1e15", oblique, 1e15f, 0, 10},
        {"scene at the origin, camera at 1e22", diagonal, 1e22f, 0, 10},
        {"scene at the origin, camera at 1e30", oblique, 1e30f, 0, 10},
        {"scene at the origin, camera at 1e30 on an axis", axis, 1e30f, 0, 10},
        {"scene of 1e-3 at the origin, camera at 1e12", oblique, 1e12f, 0, 1e-3f},
        {"scene at 1e5, camera 30 from it", oblique, 30, 1e5f, 10},
        {"scene at 1e6, camera 30 from it", oblique, 30, 1e6f, 10},
        {"scene at 1e7, camera 30 from it", diagonal, 30, 1e7f, 10},
        {"scene at 1e8, camera 300 from it on an axis", axis, 300, 1e8f, 100},
        {"scene at 1e12, camera 3e5 from it", oblique, 3e5f, 1e12f, 1e5f},
        {"scene at 1e20, camera 3e13 from it", oblique, 3e13f, 1e20f, 1e13f},
        {"scene at 1e30, camera 3e23 from it", oblique, 3e23f, 1e30f, 1e23f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector at = Scaled(elsewhere, c.scene_distance);
        const Vector offset = Scaled(c.direction, c.distance);
        const ViewMatrix m = Frame({at.x + offset.x, at.y + offset.y, at.z + offset.z}, at);
        std::vector<Vector> points = SceneAround(at, c.radius, 7, 3000);
        points.push_back(at);
        points.push_back({at.x + offset.x, at.y + offset.y, at.z + offset.z});  // the eye
        ExpectSameAsScalar(m, {60, 640, 480}, points);
    }
}

// A camera on an axis far out, its scene only a few floats wide: most views
// cancel to exact zeros, which the bound never decides. Such blocks go
// straight to the model's arithmetic for a while; after them, the ordinary
// points take the vector path again.
TEST(BatchPaths, BlocksTheBoundLeavesOpen) {
    const Vector at{1e9f, 1e9f, 1e9f};
    const ViewMatrix m = Frame({1e9f, 1e9f, 1e9f - 300}, at);
    std::vector<Vector> points = SceneAround(at, 100, 11, 64 * 40 + 5);
    const std::vector<Vector> ordinary = SceneAround({1e9f, 1e9f, 1e9f + 2e4f}, 1e4f, 12, 64 * 40);
    points.insert(points.end(), ordinary.begin(), ordinary.end());
    std::vector<BatchStats> stats;
    ExpectSameAsScalar(m, {60, 640, 480}, points, &stats);
    for (const BatchStats& s : stats) {
        EXPECT_GT(s.view_fallbacks, 64u * 20);
        EXPECT_LT(s.view_fallbacks, 64u * 60);
    }
}

// Counts around the block of 64 and the register widths, with awkward
// points at the end, where a short block is padded: nothing past count is
// read back or written.
TEST(BatchPaths, CountsThatAreNotWholeBlocks) {
    const std::vector<Vector> all = AwkwardPoints();
    for (std::size_t count : {0, 1, 2, 3, 7, 8, 9, 63, 64, 65, 127, 128, 129, 200}) {
        SCOPED_TRACE("count " + std::to_string(count));
        std::vector<Vector> points(all.end() - static_cast<std::ptrdiff_t>(count), all.end());
        for (std::size_t i = 0; i < count; i += 5) points[i] = all[i];  // specials among them
        ExpectSameAsScalar(kWorkedFrame, {60, 320, 200}, points);
    }
}

}  // namespace
}  // namespace viewing::batch
