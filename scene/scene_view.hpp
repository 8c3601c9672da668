#pragma once
// The scene as a camera sees it: each segment clipped in view coordinates
// against a near plane (nothing behind the eye is drawn, nor its mirror
// image), projected by the library onto a raster, then clipped to the raster.

#include <cstdint>
#include <vector>

#include "scene/scene.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {

// Distance of the near plane in front of the eye, in world units.
inline constexpr float kNearPlane = 0.1f;

// Raster coordinates as the library's projection gives them: float pixels,
// origin top-left, y down. An end point that neither clip moved keeps the
// projection's bits.
struct RasterLine {
    float x0, y0, x1, y1;
    Part part;
};

struct RasterLabel {
    float x, y;
    char text;
    Part part;
};

struct SceneView {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<RasterLine> lines;    // in the scene's order
    std::vector<RasterLabel> labels;  // those whose point is in view

    // Whether any of the axes or the grid is in view. The cross at Look At
    // does not count: it is in the middle of every picture.
    bool SeesScene() const {
        for (const RasterLine& line : lines) {
            if (line.part != Part::Target) return true;
        }
        return false;
    }
};

SceneView ViewScene(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                    std::int32_t height);

}  // namespace viewframe
