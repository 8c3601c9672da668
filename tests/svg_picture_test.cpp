#include "scene/svg_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "test_util.hpp"
#include "viewing/projection.hpp"
#include "xml_reading.hpp"

namespace viewing::scene {
namespace {

using test::Element;
using test::ReadFloat;

bool Parse(const std::string& text, std::vector<Element>* elements) { return test::ParseXml(text, elements); }

TEST(SvgPicture, WorkedExample) {
    const viewing::Camera camera{{3, 3, -3}, {1, 1, 1}};
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    const std::string svg =
        SvgPicture(MakeScene(camera.LookAt), matrix, 60, kSvgWidth, kSvgHeight, "a <title> & \"quotes\"");
    std::vector<Element> elements;
    ASSERT_TRUE(Parse(svg, &elements)) << svg;
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements[0].name, "svg");
    EXPECT_EQ(elements[0].attributes["width"], "800");
    EXPECT_EQ(elements[0].attributes["height"], "600");
    // The middle rows of the square raster 800 x 800.
    EXPECT_EQ(elements[0].attributes["viewBox"], "0 100 800 600");

    std::map<std::string, int> lines;
    std::string labels;
    for (Element& e : elements) {
        if (e.name == "title") {
            EXPECT_EQ(e.text, "a <title> & \"quotes\"");
        }
        if (e.name == "text") {
            labels += e.text;
            // Named as the world picture names its labels.
            EXPECT_EQ(e.attributes["class"], std::string("label axis-") + char(e.text[0] - 'X' + 'x'));
        }
        if (e.name != "line") continue;
        ++lines[e.attributes["class"]];
        if (e.attributes["class"] != "axis axis-x") continue;
        // The X axis's ends read back as the library's projection of its
        // world points on the square raster, bit for bit.
        float fov = 60, sx, sy;
        viewing::Vector origin{0, 0, 0}, end{2, 0, 0};
        viewing::ProjectPoint(&matrix, &origin, &sx, &sy, &fov, kSvgWidth, kSvgWidth);
        EXPECT_SAME_FLOAT(ReadFloat(e.attributes["x1"]), sx);
        EXPECT_SAME_FLOAT(ReadFloat(e.attributes["y1"]), sy);
        viewing::ProjectPoint(&matrix, &end, &sx, &sy, &fov, kSvgWidth, kSvgWidth);
        EXPECT_SAME_FLOAT(ReadFloat(e.attributes["x2"]), sx);
        EXPECT_SAME_FLOAT(ReadFloat(e.attributes["y2"]), sy);
    }
    const std::map<std::string, int> expected = {
        {"grid", 16}, {"target", 3}, {"axis axis-x", 1}, {"axis axis-y", 1}, {"axis axis-z", 1}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(labels, "XYZ");
}

// A 2 x 2 square facing the camera at distance 10 comes out square: its
// corners at 400 -+ kx / 10 in both coordinates, kx = ky = 692.820312 at fov
// 60, so 138.564087 user units each way (a raster 800 x 600 of its own gave
// 138.564087 x 103.923035).
TEST(SvgPicture, ASquareIsSquare) {
    const viewing::Camera camera{{0, 0, -10}, {0, 0, 0}};
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    Scene square;
    const viewing::Vector corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int i = 0; i < 4; ++i) square.segments.push_back({corners[i], corners[(i + 1) % 4], Part::Target});
    std::vector<Element> elements;
    ASSERT_TRUE(Parse(SvgPicture(square, matrix, 60, kSvgWidth, kSvgHeight, "square"), &elements));
    std::vector<float> xs, ys;
    for (Element& e : elements) {
        if (e.name != "line") continue;
        for (const char* x : {"x1", "x2"}) xs.push_back(ReadFloat(e.attributes[x]));
        for (const char* y : {"y1", "y2"}) ys.push_back(ReadFloat(e.attributes[y]));
    }
    ASSERT_EQ(xs.size(), 8u);
    const float low = 0x1.4ab7ccp+8f, high = 0x1.d54834p+8f;  // 330.717957, 469.282043
    for (const std::vector<float>* values : {&xs, &ys}) {
        for (float v : *values) EXPECT_TRUE(v == low || v == high) << v;
        EXPECT_EQ(std::count(values->begin(), values->end(), low), 4);
    }
    EXPECT_SAME_FLOAT(high - low, 0x1.1520d0p+7f);  // 138.564087
}

// A marker is a dot at the library's projection of its point, carrying the
// point; one outside the window is left out.
TEST(SvgPicture, PointMarker) {
    const viewing::Camera camera{{3, 3, -3}, {1, 1, 1}};
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    Scene scene = MakeScene(camera.LookAt);
    scene.markers = {{{2, 0, 2}, Part::Point}, {{30, 0, 2}, Part::Point}, {{3, 3, -4}, Part::Point}};
    std::vector<Element> elements;
    ASSERT_TRUE(Parse(SvgPicture(scene, matrix, 60, kSvgWidth, kSvgHeight, "point"), &elements));
    std::vector<Element> dots;
    for (const Element& e : elements) {
        if (e.name == "circle") dots.push_back(e);
    }
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].attributes["class"], "point");
    EXPECT_EQ(dots[0].attributes["data-world"], "2 0 2");
    float fov = 60, sx, sy;
    viewing::Vector p{2, 0, 2};
    viewing::ProjectPoint(&matrix, &p, &sx, &sy, &fov, kSvgWidth, kSvgWidth);
    EXPECT_SAME_FLOAT(ReadFloat(dots[0].attributes["cx"]), sx);
    EXPECT_SAME_FLOAT(ReadFloat(dots[0].attributes["cy"]), sy);
}

}  // namespace
}  // namespace viewing::scene
