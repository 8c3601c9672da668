// The stage in the pictures, read back: the world picture's near and far
// rectangles, its clipped point and segment; the NDC cube's corners where
// the convention puts them and a point's mark at its NDC.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scene/ndc_picture.hpp"
#include "scene/svg_picture.hpp"
#include "scene/world_picture.hpp"
#include "test_util.hpp"
#include "text/stage.hpp"
#include "viewing/projection.hpp"
#include "xml_reading.hpp"

namespace viewing::scene {
namespace {

using test::Element;
using test::ReadFloats;
using viewing::Camera;
using viewing::Vector;
using viewing::text::Convention;
using viewing::text::Stage;
using viewing::text::StageSettings;

const Camera kWorked{{3, 3, -3}, {1, 1, 1}};

Stage StageOf(const StageSettings& settings) {
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&kWorked, &matrix);
    return viewing::text::MakeStage(settings, matrix, 60, 800, 600);
}

std::vector<Element> Parse(const std::string& svg) {
    std::vector<Element> elements;
    EXPECT_TRUE(test::ParseXml(svg, &elements)) << svg;
    return elements;
}

std::vector<Element> Of(const std::vector<Element>& elements, const std::string& name, const std::string& cls) {
    std::vector<Element> chosen;
    for (const Element& e : elements) {
        const auto c = e.attributes.find("class");
        if (e.name == name && c != e.attributes.end() && c->second == cls) chosen.push_back(e);
    }
    return chosen;
}

std::vector<Vector> PointsOf(const Element& e, const char* attribute) {
    const std::vector<float> v = ReadFloats(e.attributes.at(attribute));
    std::vector<Vector> points;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) points.push_back({v[i], v[i + 1], v[i + 2]});
    return points;
}

bool Same(const Vector& a, const Vector& b) {
    return test::Bits(a.x) == test::Bits(b.x) && test::Bits(a.y) == test::Bits(b.y) &&
           test::Bits(a.z) == test::Bits(b.z);
}

std::vector<Element> WorldPicture(const Stage& stage, const Vector* point, const viewing::text::StageSegment* s) {
    const WorldScene world = MakeWorldScene(kWorked, stage.frame, 60, point, nullptr, stage, s);
    return Parse(WorldSvgPicture(world, "the world"));
}

// The near and far rectangles join the corners CornersOf gives, in order,
// and each corner is where the projection puts an NDC corner.
TEST(StagePicture, NearAndFarRectangles) {
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "box" : "perspective");
        const Stage stage = StageOf({.near = 1, .far = 6, .orthographic = orthographic, .height = 3});
        const StageCorners corners = CornersOf(stage, kWorked);
        const std::vector<Element> elements = WorldPicture(stage, nullptr, nullptr);
        const struct {
            const char* cls;
            const std::array<Vector, 4>& corners;
            float depth;
        } rectangles[] = {{"near-plane", corners.near, 0}, {"far-plane", corners.far, 1}};
        for (const auto& r : rectangles) {
            const std::vector<Element> lines = Of(elements, "line", r.cls);
            EXPECT_EQ(lines.size(), 4u) << r.cls;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::vector<Vector> ends = PointsOf(lines[i], "data-world");
                ASSERT_EQ(ends.size(), 2u);
                EXPECT_TRUE(Same(ends[0], r.corners[i]) && Same(ends[1], r.corners[(i + 1) % 4])) << r.cls << i;
                // Rounded to floats, a corner lands within a few ulps of its NDC corner.
                const viewing::text::StagePoint p = viewing::text::PointThroughStage(stage, ends[0]);
                EXPECT_NEAR(std::fabs(p.ndc.x), 1, 1e-5);
                EXPECT_NEAR(std::fabs(p.ndc.y), 1, 1e-5);
                EXPECT_NEAR(p.ndc.z, r.depth, 1e-5);
            }
        }
        EXPECT_EQ(Of(elements, "line", "frustum").size(), 4u);
        EXPECT_EQ(Of(elements, "line", "image-plane").size(), 0u);  // the stage's frustum in its place
    }
}

TEST(StagePicture, FarAtInfinity) {
    const Stage stage = StageOf({.far = std::numeric_limits<float>::infinity()});
    const std::vector<Element> elements = WorldPicture(stage, nullptr, nullptr);
    EXPECT_EQ(Of(elements, "line", "far-plane").size(), 0u);
    EXPECT_GE(Of(elements, "line", "frustum").size(), 1u);
    bool noted = false;
    for (const Element& e : Of(elements, "text", "note")) noted = noted || e.text.find("infinity") != std::string::npos;
    EXPECT_TRUE(noted);
}

// A point outside is marked clipped; a segment's parts drawn apart, the
// visible one between the ends SegmentThroughStage gives.
TEST(StagePicture, ClippedPointAndSegment) {
    const Stage stage = StageOf({.near = 1, .far = 10});
    const struct {
        Vector point;
        const char* cls;
    } points[] = {{{0, 0, 0}, "point"}, {{6, 0, 2}, "clipped"}, {{2.8f, 2.8f, -2.6f}, "clipped"}};
    for (const auto& p : points) {
        const std::vector<Element> elements = WorldPicture(stage, &p.point, nullptr);
        const std::vector<Element> marks = Of(elements, "circle", p.cls);
        ASSERT_EQ(marks.size(), 1u) << p.point.x;
        EXPECT_TRUE(Same(PointsOf(marks[0], "data-world")[0], p.point));
    }
    const viewing::text::StageSegment s = viewing::text::SegmentThroughStage(stage, {-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(s.visible && s.entry > 0 && s.exit < 1);
    const std::vector<Element> elements = WorldPicture(stage, nullptr, &s);
    const std::vector<Element> visible = Of(elements, "line", "segment");
    ASSERT_EQ(visible.size(), 1u);
    const std::vector<Vector> ends = PointsOf(visible[0], "data-world");
    EXPECT_TRUE(Same(ends[0], {s.visible_world[0].x, s.visible_world[0].y, s.visible_world[0].z}));
    EXPECT_TRUE(Same(ends[1], {s.visible_world[1].x, s.visible_world[1].y, s.visible_world[1].z}));
    EXPECT_EQ(Of(elements, "line", "segment-clipped").size(), 2u);
    EXPECT_EQ(Of(elements, "path", "key-segment-clipped").size(), 1u);  // in the legend
}

// Each convention's cube: its faces at the depths of its range, x and y at
// +-1, the corners' world points the frustum's; the point's mark at its
// NDC, where the observer's projection puts that NDC.
TEST(StagePicture, TheNdcCube) {
    const struct {
        Convention convention;
        bool reversed_z;
        float near_z, far_z;
    } cases[] = {
        {Convention::OpenGL, false, -1, 1},
        {Convention::Direct3D, false, 0, 1},
        {Convention::Vulkan, false, 0, 1},
        {Convention::Direct3D, true, 1, 0},
    };
    const Vector point{0, 0, 0};
    for (const auto& c : cases) {
        for (const bool orthographic : {false, true}) {
            SCOPED_TRACE(std::string(viewing::text::ConventionName(c.convention)) + (c.reversed_z ? " reversed" : "") +
                         (orthographic ? " box" : ""));
            const Stage stage = StageOf(
                {.orthographic = orthographic, .height = 4, .convention = c.convention, .reversed_z = c.reversed_z});
            const NdcScene ndc = MakeNdcScene(stage, kWorked, &point, nullptr, nullptr);
            const std::vector<Element> elements = Parse(NdcSvgPicture(ndc, stage, "the cube"));
            const StageCorners corners = CornersOf(stage, kWorked);
            constexpr float kX[4] = {-1, 1, 1, -1}, kY[4] = {1, 1, -1, -1};
            const struct {
                const char* cls;
                float z;
                const std::array<Vector, 4>& world;
            } faces[] = {{"near-plane", c.near_z, corners.near}, {"far-plane", c.far_z, corners.far}};
            for (const auto& f : faces) {
                const std::vector<Element> lines = Of(elements, "line", f.cls);
                ASSERT_EQ(lines.size(), 4u) << f.cls;
                for (std::size_t i = 0; i < 4; ++i) {
                    const std::vector<Vector> at = PointsOf(lines[i], "data-ndc");
                    ASSERT_EQ(at.size(), 2u);
                    EXPECT_TRUE(Same(at[0], {kX[i], kY[i], f.z})) << f.cls << i;
                    EXPECT_TRUE(Same(PointsOf(lines[i], "data-world")[0], f.world[i])) << f.cls << i;
                }
            }
            const std::vector<Element> marks = Of(elements, "circle", "point");
            ASSERT_EQ(marks.size(), 1u);
            const viewing::text::StagePoint p = viewing::text::PointThroughStage(stage, point);
            Vector at = PointsOf(marks[0], "data-ndc")[0];
            EXPECT_TRUE(Same(at, p.ndc));
            EXPECT_TRUE(Same(PointsOf(marks[0], "data-world")[0], point));
            float sx, sy, fov = kObserverFov;
            viewing::ProjectPoint(&ndc.world.observer_frame, &at, &sx, &sy, &fov, kSvgWidth, kSvgWidth);
            EXPECT_SAME_FLOAT(test::ReadFloat(marks[0].attributes.at("cx")), sx);
            EXPECT_SAME_FLOAT(test::ReadFloat(marks[0].attributes.at("cy")), sy);
            // Every line says where it comes from and where it is drawn; the
            // scene's lie in the cube.
            for (const Element& e : elements) {
                if (e.name != "line") continue;
                ASSERT_TRUE(e.attributes.count("data-world") && e.attributes.count("data-ndc"));
                for (const Vector& q : PointsOf(e, "data-ndc")) {
                    EXPECT_LE(std::fabs(q.x), 1.0f + 1e-6f);
                    EXPECT_LE(std::fabs(q.y), 1.0f + 1e-6f);
                }
            }
            // Perspective gives the origin, 4.9 from the eye, most of the depth
            // range from near 0.1; a box of depth 100 little of it.
            const float depth = c.reversed_z ? 1 - p.ndc.z : (c.near_z < 0 ? (p.ndc.z + 1) / 2 : p.ndc.z);
            if (orthographic) {
                EXPECT_LT(depth, 0.1f);
            } else {
                EXPECT_GT(depth, 0.9f);
            }
        }
    }
}

}  // namespace
}  // namespace viewing::scene
