#pragma once
// The picture a worked solution shows: the world picture of the camera (with
// the point, or the pixel's ray) for the frame, a view point, a ray and the
// projection stage, the camera's own picture of the point for a screen
// position; none for NoFrame. The same scene lines as SVG and as TikZ.

#include <optional>
#include <string>

#include "exercises/problem.hpp"
#include "scene/scene_view.hpp"

namespace viewing::exercises {

struct SolutionPicture {
    std::string title;
    std::string svg;
    viewing::scene::SceneView view;  // the raster lines the SVG draws, for TikZ
};

std::optional<SolutionPicture> PictureOf(const Problem& problem);

// A tikzpicture of view's lines, labels and markers, its raster pixels at
// 0.1 mm (800 pixels 8 cm), clipped to the window shown; each drawn in the
// style named as its part (scene::PartName), which kTikzStyles defines.
std::string TikzPicture(const viewing::scene::SceneView& view);
extern const char* const kTikzStyles;

}  // namespace viewing::exercises
