#pragma once
// The ray that --pixel asks for, as the program prints it.

#include <string>

#include "console/options.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {

// "\nRay    = (x, y, z)\n": the world direction from Look From through
// options' pixel on its raster at its field of view, each component in the
// shortest form that reads back as the same float; empty without --pixel.
std::string RayText(const viewing::ViewMatrix& matrix, const Options& options);

}  // namespace viewframe
