#include "text/point_lines.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace viewing::text {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The edges of each place: the raster is [0, width) x [0, height), the
// depth's sign decides first.
TEST(PointLines, Places) {
    const struct {
        float z, sx, sy;
        std::int32_t width, height;
        PointPlace place;
    } cases[] = {
        {5, 0, 0, 800, 600, PointPlace::OnRaster},
        {5, -0.0f, -0.0f, 800, 600, PointPlace::OnRaster},
        {5, 799.99994f, 599.99994f, 800, 600, PointPlace::OnRaster},
        {5, 800, 300, 800, 600, PointPlace::OffRaster},
        {5, 400, 600, 800, 600, PointPlace::OffRaster},
        {5, -1e-45f, 300, 800, 600, PointPlace::OffRaster},
        {5, 400, -1e-45f, 800, 600, PointPlace::OffRaster},
        // Column 16777216 of a raster 16777217 wide: inside, where a float
        // width (16777216) would put it on the edge.
        {5, 16777216.0f, 0, 16777217, 1, PointPlace::OnRaster},
        {5, kNaN, 300, 800, 600, PointPlace::OffRaster},
        {5, 400, kInf, 800, 600, PointPlace::OffRaster},
        {kNaN, kNaN, kNaN, 800, 600, PointPlace::OffRaster},
        {0, kInf, kInf, 800, 600, PointPlace::EyePlane},
        {-0.0f, kNaN, kNaN, 800, 600, PointPlace::EyePlane},
        {-1e-45f, 400, 300, 800, 600, PointPlace::Behind},  // on the raster, but mirrored
        {-kInf, 400, 300, 800, 600, PointPlace::Behind},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceOf({1, 1, c.z}, c.sx, c.sy, c.width, c.height), c.place)
            << c.z << " " << c.sx << " " << c.sy << " on " << c.width << "x" << c.height;
    }
}

// The three lines, each number in its shortest form, then the sentence of
// the place.
TEST(PointLines, Text) {
    const std::string point = "Point  = (1, -0, 3e+38)\n";
    const struct {
        viewing::Vector view;
        float sx, sy;
        std::string text;
    } cases[] = {
        {{0.5f, 2, 7}, 400, 0.1f, "View   = (0.5, 2, 7)\nScreen = (400, 0.1)\n"},
        {{0.5f, 2, -0.0f},
         kInf,
         kNaN,
         "View   = (0.5, 2, -0)\nScreen = (inf, nan)\n"
         "The point is in the eye's plane (view z = 0): it has no pixel.\n"},
        {{0.5f, 2, -1e-45f},
         400,
         300,
         "View   = (0.5, 2, -1e-45)\nScreen = (400, 300)\n"
         "The point is behind the camera (view z < 0): it lands mirrored through the centre.\n"},
        {{0.5f, 2, 7},
         640,
         300,
         "View   = (0.5, 2, 7)\nScreen = (640, 300)\nThe point lies outside the 640x480 raster.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointLines({1, -0.0f, 3e38f}, c.view, c.sx, c.sy, 640, 480), point + c.text);
    }
}

}  // namespace
}  // namespace viewing::text
