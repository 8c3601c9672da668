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
#include "viewing/view_matrix.hpp"

namespace viewframe {

inline constexpr std::int32_t kSvgWidth = 800;
inline constexpr std::int32_t kSvgHeight = 600;

// title goes into the document's <title>, escaped.
std::string SvgPicture(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                       std::int32_t height, std::string_view title);

// Text for XML character data and attribute values: & < > " ' escaped.
std::string EscapeXml(std::string_view text);

}  // namespace viewframe
