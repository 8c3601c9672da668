#pragma once
// The world picture: the camera in its world (world_scene.hpp) as the
// observer sees it, drawn as the camera's pictures are drawn (ViewPicture,
// DrawTerminalPicture), at kObserverFov.
//
// In the SVG each element carries a class: a segment's PartName, the axes'
// as "axis axis-x" and so on; a label's "label" and its part's; a marker's
// its part's; the legend's "legend". Each <line> and marker carries its
// world points before any clipping, data-world="x1 y1 z1 x2 y2 z2" (a
// marker's "x y z"), each in the shortest form that reads back as the same
// float. An arrow whose tip is drawn ends in an arrowhead.

#include <string>
#include <string_view>
#include <vector>

#include "scene/scene_view.hpp"
#include "scene/terminal_picture.hpp"
#include "scene/world_scene.hpp"

namespace viewing::scene {

// The class a world picture gives a segment of part: the camera's picture's
// (SvgClass).
std::string WorldClass(Part part);

// The observer's view of world, whose domain must be Usable: the window
// kSvgWidth x kSvgHeight of the square raster, as the SVG shows it.
SceneView ViewWorld(const WorldScene& world);

// PictureTitle and ", in its world": the title of the camera's world picture.
std::string WorldPictureTitle(const viewing::Camera& camera, float fov);

// The SVG document of kSvgWidth x kSvgHeight; title goes into its <title>,
// escaped.
std::string WorldSvgPicture(const WorldScene& world, std::string_view title);

// What a picture of another scene seen by the observer (the NDC cube's)
// writes in place of the world points: each segment's and each marker's
// attributes (" data-world=\"...\" ..."), in the scene's order, and lines
// added to the legend. Empty: the world points, no lines.
struct ObserverSvgData {
    std::vector<std::string> segments;
    std::vector<std::string> markers;
    std::vector<std::string> legend;
};

// WorldSvgPicture with data; world's notes go above the observer's line.
std::string ObserverSvgPicture(const WorldScene& world, std::string_view title, const ObserverSvgData& data);

// The terminal picture, as DrawTerminalPicture draws the camera's.
std::string DrawWorldTerminalPicture(const WorldScene& world, int cols, int rows, const TerminalStyle& style);

}  // namespace viewing::scene
