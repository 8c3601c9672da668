#pragma once
// The point that --point follows to its pixel, as the program prints it.

#include <string>

#include "console/options.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {

// "\n" and the lines of PointLines: options' point, its view coordinates
// from TransformPoint and its screen position from ProjectPoint on options'
// raster at its field of view; empty without --point.
std::string PointText(const viewing::ViewMatrix& matrix, const Options& options);

// "\n" and the projection's steps of options' point, as
// ComputeProjectionSteps forms them; empty without --point.
std::string PointStepsText(const viewing::ViewMatrix& matrix, const Options& options);

}  // namespace viewframe
