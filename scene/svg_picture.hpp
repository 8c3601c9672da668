#pragma once
// The scene as an SVG document: one <line> per visible segment, its end
// points the raster coordinates in the shortest form that reads back as the
// same floats, and a <text> label at each visible axis end. A picture of
// width x height shows the middle rows of the square raster width x width
// (ViewPicture) through its view box, undistorted.

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/scene.hpp"
#include "scene/scene_view.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::scene {

inline constexpr std::int32_t kSvgWidth = 800;
inline constexpr std::int32_t kSvgHeight = 600;

// "viewframe: Look From (x, y, z), Look At (x, y, z), field of view f", each
// number in the shortest form that reads back as the same float: the title
// of the camera's picture.
std::string PictureTitle(const viewing::Camera& camera, float fov);

// The class of a segment of part in both the camera's and the world's
// pictures, so that one stylesheet styles both: an axis's "axis" and its
// part's ("axis axis-x"), another's its PartName. A label's is "label" and
// its part's ("label axis-x").
std::string SvgClass(Part part);
std::string SvgLabelClass(Part part);

// title goes into the document's <title>, escaped. A marker is a dot (a
// <circle>) carrying its world point in data-world="x y z".
std::string SvgPicture(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                       std::int32_t height, std::string_view title);

// The pieces both the camera's and the world's pictures are made of: the
// document up to its background (shown is the view box; style the CSS);
// the remark of a picture without the axes and the grid (empty when it has
// them); a marker's dot, world its point.
std::string SvgOpening(const Window& shown, std::string_view title, std::string_view style);
std::string SvgRemark(const SceneView& view);
std::string SvgMarker(const RasterMarker& marker, std::string_view class_name, const viewing::Vector& world);

}  // namespace viewing::scene
