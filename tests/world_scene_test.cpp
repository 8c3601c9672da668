#include "scene/world_scene.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "scene/scene_view.hpp"
#include "scene/svg_picture.hpp"
#include "test_util.hpp"
#include "viewing/projection.hpp"

namespace viewing::scene {
namespace {

using viewing::Camera;
using viewing::FrameDomain;
using viewing::Vector;
using viewing::ViewMatrix;

ViewMatrix FrameOf(const Camera& camera) {
    ViewMatrix matrix;
    EXPECT_EQ(viewing::ComputeFrame(&camera, &matrix, nullptr), FrameDomain::Usable);
    return matrix;
}

// The points the default observer must show: Look From, Look At, the
// arrows' tips and the frustum's ends.
std::vector<Vector> CameraPoints(const Camera& camera, const Scene& scene) {
    std::vector<Vector> points = {camera.LookFrom, camera.LookAt};
    for (const Segment& s : scene.segments) {
        if (s.part == Part::Frustum || s.part == Part::CameraU || s.part == Part::CameraV || s.part == Part::CameraN) {
            points.push_back(s.b);
        }
    }
    return points;
}

// Each of them projects, by the library, in front of the observer and into
// the window of the world picture (the camera's picture's window of the
// square raster), the field of view of the camera's pictures whatever it is
// up to kObserverReachFov; past it, all but the frustum's ends.
TEST(WorldScene, TheDefaultObserverSeesTheWholeCamera) {
    const struct {
        const char* what;
        Camera camera;
        float fov;
    } cases[] = {
        {"the worked example", {{3, 3, -3}, {1, 1, 1}}, 60},
        {"along +z", {{0, 0, -5}, {0, 0, 0}}, 60},
        {"along -x", {{10, 0, 0}, {0, 0, 0}}, 60},
        {"along +x, above the ground", {{-4, 2, 0}, {0, 2, 0}}, 60},
        {"far", {{300, 200, -400}, {0, 0, 0}}, 60},
        {"near", {{1, 1, 1.05f}, {1, 1, 1}}, 60},
        {"steeply down", {{0, 10, -0.5f}, {0, 0, 0}}, 60},
        {"wide", {{3, 3, -3}, {1, 1, 1}}, kObserverReachFov},
        {"wider, its frustum leaving the picture", {{3, 3, -3}, {1, 1, 1}}, 170},
        {"widest", {{3, 3, -3}, {1, 1, 1}}, 179},
        {"narrow", {{3, 3, -3}, {1, 1, 1}}, 1},
    };
    const Window window = PictureWindow(kSvgWidth, kSvgHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldScene world = MakeWorldScene(c.camera, FrameOf(c.camera), c.fov, nullptr, nullptr);
        ASSERT_EQ(world.domain, FrameDomain::Usable);
        const std::vector<Vector> points = CameraPoints(c.camera, world.scene);
        ASSERT_EQ(points.size(), 2u + 4 + 3);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The frustum's ends follow the two points.
            if (c.fov > kObserverReachFov && i >= 2 && i < 2 + 4) continue;
            Vector p = points[i];
            float sx, sy, fov = kObserverFov;
            viewing::ProjectPoint(&world.observer_frame, &p, &sx, &sy, &fov, kSvgWidth, kSvgWidth);
            EXPECT_GT(p.z, kNearPlane);
            EXPECT_GE(sx, window.left);
            EXPECT_LE(sx, window.left + window.width);
            EXPECT_GE(sy, window.top);
            EXPECT_LE(sy, window.top + window.height);
        }
    }
}

// The observer looks at the midpoint of Look From and Look At, from where it
// is told to stand, or finds no frame there.
TEST(WorldScene, TheObserverGiven) {
    const Camera camera{{3, 3, -3}, {1, 1, 1}};
    const ViewMatrix matrix = FrameOf(camera);
    const struct {
        Vector observer;
        FrameDomain domain;
    } cases[] = {
        {{9, 7, -4}, FrameDomain::Usable},
        {{2, 2, -1}, FrameDomain::SamePoint},           // at the midpoint
        {{2, 12, -1}, FrameDomain::Vertical},           // straight above it
        {{2, -3, -1}, FrameDomain::Vertical},           // straight below it
        {{3e38f, 3e38f, -1}, FrameDomain::OutOfRange},  // beyond the float range from it
    };
    for (const auto& c : cases) {
        const WorldScene world = MakeWorldScene(camera, matrix, 60, nullptr, &c.observer);
        EXPECT_SAME_VECTOR(world.observer.LookFrom, c.observer);
        EXPECT_SAME_VECTOR(world.observer.LookAt, (Vector{2, 2, -1}));
        EXPECT_EQ(world.domain, c.domain) << c.observer.x << " " << c.observer.y;
    }
}

// The crossing is marked only where the projector crosses the image
// rectangle's plane between the point and Look From: from a point at or
// beyond Look At's depth.
TEST(WorldScene, TheCrossingOnlyInFrontOfThePoint) {
    const Camera camera{{0, 0, -5}, {0, 0, 0}};  // Look At at depth 5
    const ViewMatrix matrix = FrameOf(camera);
    const struct {
        Vector point;
        bool crossing;
    } cases[] = {
        {{1, 1, 3}, true},   {{0, 0, 0}, true},    // beyond, and in the plane itself
        {{1, 1, -1}, false}, {{1, 1, -8}, false},  // short of the plane, behind the camera
        {{0, 0, -5}, false},                       // at Look From
    };
    for (const auto& c : cases) {
        const WorldScene world = MakeWorldScene(camera, matrix, 60, &c.point, nullptr);
        std::vector<Part> markers;
        for (const Marker& m : world.scene.markers) markers.push_back(m.part);
        std::vector<Part> expected = {Part::LookAt, Part::LookFrom, Part::Point};
        if (c.crossing) expected.push_back(Part::Crossing);
        EXPECT_EQ(markers, expected) << c.point.z;
        if (c.crossing) {
            EXPECT_FLOAT_EQ(world.scene.markers.back().at.z, 0.0f);  // the plane z = 0
        }
    }
}

TEST(WorldScene, AlongRayStoresTheProductBeforeTheSum) {
    // -3 + 3 (1 + 2^-23): the product rounds to 3 + 2^-21 (a tie, to even),
    // so the sum is 2^-21; the unrounded product would give 3 * 2^-23.
    const Vector p = AlongRay({-3, 0, 0}, 3, {0x1.000002p0f, 0, 0});
    EXPECT_SAME_FLOAT(p.x, 0x1p-21f);
}

// Where a ray meets the ground: t = -y / ray.y, then the point by AlongRay,
// held on y = 0; nowhere for a ray that does not come down to it (or runs
// along it, or starts in it), and beyond the range where t or the point
// overflows.
TEST(MeetGround, Cases) {
    using Kind = GroundMeeting::Kind;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        Vector from, ray;
        Kind kind;
    } cases[] = {
        {"down onto it", {3, 3, -3}, {-0.3f, -0.7f, 0.65f}, Kind::Meets},
        {"up onto it from below", {2, -2, -5}, {-0.1f, 0.2f, 1}, Kind::Meets},
        {"up, away from it", {3, 3, -3}, {0, 0.5f, 1}, Kind::Misses},
        {"level", {0, 1, -5}, {0, 0, 1}, Kind::Misses},
        {"from the ground itself", {1, 0, 1}, {0, -1, 1}, Kind::Misses},
        {"along the ground", {1, 0, 1}, {1, 0, 0}, Kind::Misses},
        {"too far down for t", {0, 3e38f, 0}, {0, -1e-30f, 1}, Kind::BeyondRange},
        {"too far out for the point", {0, 1, 0}, {3e38f, -1e-7f, 0}, Kind::BeyondRange},
        {"from infinity", {kInf, 1, 0}, {0, -1, 0}, Kind::BeyondRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GroundMeeting ground = MeetGround(c.from, c.ray);
        EXPECT_EQ(ground.kind, c.kind);
        if (c.kind != Kind::Meets) continue;
        const float t = -c.from.y / c.ray.y;
        EXPECT_SAME_FLOAT(ground.t, t);
        const Vector along = AlongRay(c.from, t, c.ray);
        EXPECT_SAME_VECTOR(ground.at, (Vector{along.x, 0, along.z}));
    }
}

// A pixel's ray in the world: from Look From to the ground, marked there;
// one that misses it out to twice Look At's depth, along the ray, unmarked.
TEST(WorldScene, APixelsRay) {
    const Camera camera{{3, 3, -3}, {1, 1, 1}};
    const ViewMatrix matrix = FrameOf(camera);
    float fov = 60;
    for (const float sy : {650.5f, 10.5f}) {
        SCOPED_TRACE(sy);
        Vector ray;
        viewing::UnprojectPoint(&matrix, 400.5f, sy, &fov, 800, 800, &ray);
        WorldScene world = MakeWorldScene(camera, matrix, fov, nullptr, nullptr);
        const std::size_t segments = world.scene.segments.size(), markers = world.scene.markers.size();
        const GroundMeeting ground = AddPixelRay(camera, matrix, ray, &world);
        EXPECT_EQ(ground.kind, MeetGround(camera.LookFrom, ray).kind);
        ASSERT_EQ(world.scene.segments.size(), segments + 1);
        const Segment& drawn = world.scene.segments.back();
        EXPECT_EQ(drawn.part, Part::Ray);
        EXPECT_SAME_VECTOR(drawn.a, camera.LookFrom);
        if (sy > 400) {
            ASSERT_EQ(ground.kind, GroundMeeting::Kind::Meets);
            EXPECT_SAME_VECTOR(drawn.b, ground.at);
            ASSERT_EQ(world.scene.markers.size(), markers + 1);
            EXPECT_EQ(world.scene.markers.back().part, Part::Ground);
            EXPECT_SAME_VECTOR(world.scene.markers.back().at, ground.at);
        } else {
            ASSERT_EQ(ground.kind, GroundMeeting::Kind::Misses);
            Vector at = camera.LookAt;
            viewing::TransformPoint(&matrix, &at);
            EXPECT_SAME_VECTOR(drawn.b, AlongRay(camera.LookFrom, 2 * at.z, ray));
            EXPECT_EQ(world.scene.markers.size(), markers);
        }
    }
}

}  // namespace
}  // namespace viewing::scene
