#include "scene/scene_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "test_util.hpp"
#include "viewing/projection.hpp"

namespace viewframe {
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

}  // namespace
}  // namespace viewframe
