/*
 * Turns a raster position back into a world direction and prints it as one line after a line
 * break. Without a pixel the text is empty, so it can be appended unconditionally.
 */
#include "console/ray_line.hpp"

#include "text/point_lines.hpp"
#include "viewing/projection.hpp"

namespace viewframe {

std::string RayText(const viewing::ViewMatrix& matrix, const Options& options) {
    if (!options.has_pixel) return "";
    viewing::Vector direction;
    viewing::UnprojectPoint(&matrix, options.pixel_x, options.pixel_y, &options.fov, options.raster_width,
                            options.raster_height, &direction);
    std::string text = "\n";
    text += viewing::text::RayLine(direction);
    text += '\n';
    return text;
}

}  // namespace viewframe
