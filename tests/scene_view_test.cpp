#include "scene/scene_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "test_util.hpp"
#include "viewing/projection.hpp"

namespace viewing::scene {
namespace {

using viewing::Camera;
using viewing::Vector;

constexpr float kFov = 60.0f;
constexpr std::int32_t kSide = 64;

SceneView See(const Camera& camera) {
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    return ViewScene(MakeScene(camera.LookAt), matrix, kFov, kSide, kSide);
}

// The library's own projection of a world point on the test raster.
void Project(const Camera& camera, Vector p, float* sx, float* sy) {
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    float fov = kFov;
    viewing::ProjectPoint(&matrix, &p, sx, sy, &fov, kSide, kSide);
}

std::map<Part, int> CountByPart(const SceneView& view) {
    std::map<Part, int> counts;
    for (const RasterLine& line : view.lines) ++counts[line.part];
    return counts;
}

std::string Labels(const SceneView& view) {
    std::string text;
    for (const RasterLabel& label : view.labels) text += label.text;
    return text;
}

TEST(ViewScene, ClippingCases) {
    const struct {
        const char* what;
        Camera camera;
        std::map<Part, int> counts;
        std::string labels;
        float max_offset;  // every end within this of the raster's centre
    } cases[] = {
        // Eye 1 above the grid at the origin, looking along +z: the grid lines
        // along z pass through the near plane and those with |x| <= 2 stay on
        // the raster; of the lines across, z = 2 ... 5 are on it (z = 1 falls
        // below its bottom edge), the others behind the eye. Of the axes only
        // Z is in front. The cross at Look At is in the middle, as always.
        {"standing on the grid, looking along it",
         {{0, 1, 0}, {0, 1, 1}},
         {{Part::Grid, 5 + 4}, {Part::Target, 3}, {Part::AxisZ, 1}},
         "Z",
         32},
        {"looking straight away from the scene", {{0, 1, 10}, {0, 1, 20}}, {{Part::Target, 3}}, "", 32},
        {"far away",
         {{300, 300, -300}, {0, 0, 0}},
         {{Part::Grid, 22}, {Part::Target, 3}, {Part::AxisX, 1}, {Part::AxisY, 1}, {Part::AxisZ, 1}},
         "XYZ",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SceneView view = See(c.camera);
        EXPECT_EQ(CountByPart(view), c.counts);
        EXPECT_EQ(Labels(view), c.labels);
        EXPECT_EQ(view.SeesScene(), c.counts.size() > 1);
        for (const RasterLine& line : view.lines) {
            for (float v : {line.x0, line.y0, line.x1, line.y1}) {
                EXPECT_LE(std::fabs(v - kSide / 2), c.max_offset) << v;
            }
        }
    }
}

// An end that no clip moved is the library's projection, bit for bit; one on
// the near plane is where the segment meets it.
TEST(ViewScene, EndsAreTheLibrarysProjection) {
    const Camera worked{{3, 3, -3}, {1, 1, 1}};
    const SceneView view = See(worked);
    float x0, y0, x1, y1;
    Project(worked, {0, 0, 0}, &x0, &y0);
    Project(worked, {2, 0, 0}, &x1, &y1);
    int axes = 0;
    for (const RasterLine& line : view.lines) {
        if (line.part != Part::AxisX) continue;
        ++axes;
        EXPECT_SAME_FLOAT(line.x0, x0);
        EXPECT_SAME_FLOAT(line.y0, y0);
        EXPECT_SAME_FLOAT(line.x1, x1);
        EXPECT_SAME_FLOAT(line.y1, y1);
    }
    EXPECT_EQ(axes, 1);

    // Standing on the grid, the Z axis runs from the near plane (far below
    // the raster, clipped to its bottom edge) to its end at z = 2.
    const Camera standing{{0, 1, 0}, {0, 1, 1}};
    const SceneView near = See(standing);
    Project(standing, {0, 0, 2}, &x1, &y1);
    for (const RasterLine& line : near.lines) {
        if (line.part != Part::AxisZ) continue;
        EXPECT_SAME_FLOAT(line.x0, 32.0f);
        EXPECT_SAME_FLOAT(line.y0, 64.0f);
        EXPECT_SAME_FLOAT(line.x1, x1);
        EXPECT_SAME_FLOAT(line.y1, y1);
    }
}

// However narrow the field, a segment through the view axis is drawn across
// the window. On this camera the library maps Look At exactly onto the axis
// (the ends of each arm of the cross round alike on either side), so each arm
// passes through the window's centre: from border to border in a narrow
// field, between its own ends, the library's projections, in a wide one.
TEST(ViewScene, NarrowFieldsKeepTheLinesThroughTheCentre) {
    const Camera camera{{-2, 3, 1}, {1, 0, 0}};
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    Vector at = camera.LookAt;
    viewing::TransformPoint(&matrix, &at);
    ASSERT_EQ(at.x, 0);
    ASSERT_EQ(at.y, 0);

    const Scene scene = MakeScene(camera.LookAt);
    const struct {
        float fov;
        bool to_the_border;  // every end on the window's border
    } cases[] = {{1e-8f, true}, {1e-7f, true}, {1e-6f, true}, {1e-4f, true}, {0.01f, true},
                 {1, true},     {10, false},   {60, false},   {179, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov);
        const SceneView view = ViewPicture(scene, matrix, c.fov, 800, 600);
        EXPECT_EQ(view.shown.top, 100);
        std::vector<RasterLine> arms;
        for (const RasterLine& line : view.lines) {
            if (line.part == Part::Target) arms.push_back(line);
        }
        ASSERT_EQ(arms.size(), 3u);
        std::vector<Vector> ends;
        for (const Segment& s : scene.segments) {
            if (s.part == Part::Target) ends.insert(ends.end(), {s.a, s.b});
        }
        for (std::size_t i = 0; i < arms.size(); ++i) {
            const RasterLine& l = arms[i];
            // The centre (400, 400) on the line, between its ends.
            const double dx = double(l.x1) - l.x0, dy = double(l.y1) - l.y0;
            const double length = std::hypot(dx, dy);
            ASSERT_GT(length, 0);
            EXPECT_LT(std::fabs(dx * (400 - l.y0) - dy * (400 - l.x0)) / length, 1e-3);
            const double along = (dx * (400 - l.x0) + dy * (400 - l.y0)) / (length * length);
            EXPECT_GT(along, 0);
            EXPECT_LT(along, 1);
            const float xy[2][2] = {{l.x0, l.y0}, {l.x1, l.y1}};
            for (int e = 0; e < 2; ++e) {
                const float x = xy[e][0], y = xy[e][1];
                const bool on_border = x == 0 || x == 800 || y == 100 || y == 700;
                if (c.to_the_border) {
                    EXPECT_TRUE(on_border) << x << " " << y;
                } else {
                    float sx, sy, fov = c.fov;
                    Vector p = ends[2 * i + e];
                    viewing::ProjectPoint(&matrix, &p, &sx, &sy, &fov, 800, 800);
                    EXPECT_SAME_FLOAT(x, sx);
                    EXPECT_SAME_FLOAT(y, sy);
                }
            }
        }
    }
}

// A picture without the axes and the grid says why: nothing in front of the
// camera, or nothing within its field. In the worked example's field of
// 1e-8 degrees the library puts Look At, off the axis by its rounding, some
// 56 000 pixels from the centre.
TEST(ViewScene, WhatAnEmptyPictureSays) {
    const struct {
        Camera camera;
        float fov;
        std::string_view remark;
    } cases[] = {
        {{{3, 3, -3}, {1, 1, 1}}, 60, ""},
        {{{0, 1, 10}, {0, 1, 20}}, 60, "neither the axes nor the grid is in front of the camera"},
        {{{3, 3, -3}, {1, 1, 1}}, 1e-8f, "neither the axes nor the grid is in the field of view"},
    };
    for (const auto& c : cases) {
        viewing::ViewMatrix matrix;
        viewing::ComputeViewMatrix(&c.camera, &matrix);
        EXPECT_EQ(EmptyViewRemark(ViewPicture(MakeScene(c.camera.LookAt), matrix, c.fov, 800, 600)), c.remark);
    }
}

}  // namespace
}  // namespace viewing::scene
