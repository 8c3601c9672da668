/*
 * Prints the way of one world point to its raster position, either as the finished coordinates or
 * as the steps that lead to them. Both texts open with a line break and are empty without a point,
 * so a caller can append them unconditionally.
 */
#include "console/point_lines.hpp"

#include "text/derivation.hpp"
#include "text/point_lines.hpp"
#include "viewing/projection.hpp"

namespace viewframe {

std::string PointText(const viewing::ViewMatrix& matrix, const Options& options) {
    if (!options.has_point) return "";
    std::string text = "\n";
    text += viewing::text::ProjectedPointLines(matrix, options.point, options.fov, options.raster_width,
                                               options.raster_height);
    return text;
}

std::string PointStepsText(const viewing::ViewMatrix& matrix, const Options& options) {
    if (!options.has_point) return "";
    // Filled by ComputeProjectionSteps before it is read.
    viewing::ProjectionSteps steps;
    viewing::ComputeProjectionSteps(&matrix, &options.point, &options.fov, options.raster_width, options.raster_height,
                                    &steps);
    std::string text = "\n";
    text += viewing::text::ProjectionDerivationText(steps);
    return text;
}

}  // namespace viewframe
