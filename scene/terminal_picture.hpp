#pragma once
// The scene drawn with characters for a terminal: Unicode Braille patterns
// (2 x 4 dots a cell, each dot a raster pixel) or plain ASCII (a cell a
// pixel, its character following the segment's direction).
//
// The raster is chosen as close to square on the screen as the space allows,
// with equal scales on the screen, taking a cell to be twice as tall as wide.
// The raster's integer aspect quotient is 1, so the projection's scales per
// pixel are in the proportion of its halves. Braille dots are square: w = h
// dots, the halves equal. ASCII cells are not: w = 2h - 1 with h odd, the
// halves h - 1 and (h - 1) / 2.

#include <cstdint>
#include <string>

#include "scene/scene.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::scene {

struct TerminalStyle {
    bool braille = true;
    bool colour = false;  // ANSI colours for the axes, the camera's parts and their labels
};

// The raster the picture uses in a space of cols x rows cells.
struct RasterSize {
    std::int32_t width;
    std::int32_t height;
};
RasterSize TerminalRaster(int cols, int rows, bool braille);

// The picture in at most cols x rows cells, each row ending in "\n"; a
// marker is a character: Look From '@', Look At '+', a point '*', its
// crossing 'x'. When
// neither the axes nor the grid is in view the frame holds at most the cross
// at Look At, and one more line (within rows) says why.
std::string DrawTerminalPicture(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, int cols, int rows,
                                const TerminalStyle& style);

}  // namespace viewing::scene
