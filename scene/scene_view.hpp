#pragma once
// The scene as a camera sees it: each segment clipped in view coordinates
// against a near plane (nothing behind the eye is drawn, nor its mirror
// image) and against the sides of the part of the raster shown, then
// projected by the library onto the raster.
//
// The projection's vertical scale follows the raster's integer quotient, so
// a picture is undistorted only where the raster's proportions make the
// scales equal per pixel: a picture of another shape shows a window of such
// a raster rather than a raster of its own.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "scene/scene.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::scene {

// Distance of the near plane in front of the eye, in world units.
inline constexpr float kNearPlane = 0.1f;

// The part of the raster a picture shows, in raster pixels.
struct Window {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Raster coordinates as the library's projection gives them: float pixels,
// origin top-left, y down. An end point within the window that no clip moved
// keeps the projection's bits; a moved one is the projection of the point
// where the segment leaves the window's view, held inside the window.
struct RasterLine {
    float x0, y0, x1, y1;
    Part part;
    std::size_t segment;  // the index of the segment in the scene
    bool moved0, moved1;  // whether a clip moved the end
};

struct RasterLabel {
    float x, y;
    char text;
    Part part;
};

struct RasterMarker {
    float x, y;
    Part part;
    std::size_t marker;  // the index of the marker in the scene
};

// Whether a part is of the scenery proper: the axes or the grid.
inline bool IsScenery(Part part) {
    return part == Part::Grid || part == Part::AxisX || part == Part::AxisY || part == Part::AxisZ;
}

struct SceneView {
    std::int32_t width = 0;  // the raster projected on
    std::int32_t height = 0;
    Window shown;                       // what of it the lines and labels lie in
    std::vector<RasterLine> lines;      // in the scene's order
    std::vector<RasterLabel> labels;    // those whose point is in view
    std::vector<RasterMarker> markers;  // those whose point is in view
    bool ahead = false;                 // some axis or grid segment reaches past the near plane

    // Whether any of the axes or the grid is in view. Nothing else counts:
    // the cross at Look At is where the camera looks.
    bool SeesScene() const {
        for (const RasterLine& line : lines) {
            if (IsScenery(line.part)) return true;
        }
        return false;
    }
};

// The view on a width x height raster, shown whole.
SceneView ViewScene(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                    std::int32_t height);

// The view on a width x height raster, shown in window.
SceneView ViewScene(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                    std::int32_t height, const Window& window);

// An undistorted picture of width x height pixels with fov across its width:
// the square raster width x width (quotient 1 and equal halves, hence equal
// scales), its middle rows shown, the view axis on the row height / 2 of the
// window, as on a raster of the picture's own size.
inline Window PictureWindow(std::int32_t width, std::int32_t height) {
    return {0, width / 2 - height / 2, width, height};
}
SceneView ViewPicture(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                      std::int32_t height);

// What a picture says when it shows neither the axes nor the grid; empty
// when it does.
std::string_view EmptyViewRemark(const SceneView& view);

}  // namespace viewing::scene
