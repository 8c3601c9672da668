#include "scene/world_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/scene_view.hpp"
#include "scene/svg_picture.hpp"
#include "test_util.hpp"
#include "viewing/projection.hpp"

namespace viewframe {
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
// square raster), the field of view of the camera's pictures whatever it is.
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
        {"wide", {{3, 3, -3}, {1, 1, 1}}, 170},
        {"narrow", {{3, 3, -3}, {1, 1, 1}}, 1},
    };
    const Window window = PictureWindow(kSvgWidth, kSvgHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldScene world = MakeWorldScene(c.camera, FrameOf(c.camera), c.fov, nullptr, nullptr);
        ASSERT_EQ(world.domain, FrameDomain::Usable);
        const std::vector<Vector> points = CameraPoints(c.camera, world.scene);
        ASSERT_EQ(points.size(), 2u + 4 + 3);
        for (Vector p : points) {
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

}  // namespace
}  // namespace viewframe
