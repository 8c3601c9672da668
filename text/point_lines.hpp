#pragma once
// The lines that follow a world point to its pixel, and a pixel back to its
// ray, as the program and the page print them.

#include <cstdint>
#include <string>

#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::text {

// Where a projected point lands, by its view depth and screen position.
enum class PointPlace {
    OnRaster,   // in front of the camera, 0 <= sx < width and 0 <= sy < height
    EyePlane,   // view z is zero (of either sign): there is no screen position
    Behind,     // view z < 0: the screen position is mirrored through the centre
    OffRaster,  // in front, but outside the raster, or sx or sy NaN
};

PointPlace PlaceOf(const viewing::Vector& view, float sx, float sy, std::int32_t width, std::int32_t height);

// "Point  = (X, Y, Z)", "View   = (x, y, z)" and "Screen = (sx, sy)", each
// number in the shortest form that reads back as the same float, then, for
// a point not on the width x height raster, a sentence saying where it is;
// every line ends in a line break.
std::string PointLines(const viewing::Vector& point, const viewing::Vector& view, float sx, float sy,
                       std::int32_t width, std::int32_t height);

// PointLines of point under matrix: its view coordinates from TransformPoint
// and its screen position from ProjectPoint on the width x height raster at
// fov degrees.
std::string ProjectedPointLines(const viewing::ViewMatrix& matrix, const viewing::Vector& point, float fov,
                                std::int32_t width, std::int32_t height);

// "Ray    = (x, y, z)", each component in the shortest form that reads back
// as the same float; no line break.
std::string RayLine(const viewing::Vector& direction);

// "The pixel lies outside the WxH raster." and a line break, for a raster
// position sx sy not on it (as PointLines says of a point), empty for one on
// it: its ray is still the ray through that position.
std::string PixelNote(float sx, float sy, std::int32_t width, std::int32_t height);

}  // namespace viewing::text
