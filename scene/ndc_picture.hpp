#pragma once
// The NDC cube (ndc_scene.hpp) as the observer sees it, drawn as the world
// picture is drawn, with its classes. Each <line> and marker carries, beside
// its data-world (the world points it comes from, before clipping), its
// data-ndc: the NDC points drawn.

#include <string>
#include <string_view>

#include "scene/ndc_scene.hpp"
#include "scene/terminal_picture.hpp"
#include "text/stage.hpp"

namespace viewing::scene {

// PictureTitle and ", in NDC (convention)".
std::string NdcPictureTitle(const viewing::Camera& camera, float fov, const viewing::text::Stage& stage);

// The SVG document of kSvgWidth x kSvgHeight; the legend says which face is
// near and which far. The observer's domain must be Usable.
std::string NdcSvgPicture(const NdcScene& ndc, const viewing::text::Stage& stage, std::string_view title);

// The terminal picture, as DrawWorldTerminalPicture draws the world.
std::string DrawNdcTerminalPicture(const NdcScene& ndc, int cols, int rows, const TerminalStyle& style);

}  // namespace viewing::scene
