/*
 * Prints a point in world, view and screen coordinates and adds a sentence when it misses the
 * raster. ProjectedPointLines computes the coordinates, PointLines formats them, and PlaceOf
 * classifies them. PixelNote shares the raster test and the sentence, so points and pixels are
 * judged and described alike.
 */
#include "text/point_lines.hpp"

#include <string_view>

#include "text/float_text.hpp"
#include "viewing/projection.hpp"

namespace viewing::text {
namespace {

// Compared in double, where every float and every raster size is exact; a
// NaN is on no side.
bool OnRaster(float sx, float sy, std::int32_t width, std::int32_t height) {
    // The lower edge belongs to the raster and the upper does not: at width 640, 639.5 is on it
    // and 640 is off. Comparing in float could round the size, as 16777217 would become 16777216.
    const bool across = double{sx} >= 0 && double{sx} < static_cast<double>(width);
    const bool down = double{sy} >= 0 && double{sy} < static_cast<double>(height);
    return across && down;
}

std::string OffRasterLine(std::string_view what, std::int32_t width, std::int32_t height) {
    return "The " + std::string(what) + " lies outside the " + std::to_string(width) + "x" + std::to_string(height) +
           " raster.\n";
}

}  // namespace

PointPlace PlaceOf(const viewing::Vector& view, float sx, float sy, std::int32_t width, std::int32_t height) {
    // Depth is settled before the screen position, which means nothing in the eye's plane and is
    // mirrored behind it. Negative zero also equals 0 here. A NaN depth passes both tests and is
    // left to the raster test.
    if (view.z == 0) return PointPlace::EyePlane;
    if (view.z < 0) return PointPlace::Behind;
    return OnRaster(sx, sy, width, height) ? PointPlace::OnRaster : PointPlace::OffRaster;
}

std::string PointLines(const viewing::Vector& point, const viewing::Vector& view, float sx, float sy,
                       std::int32_t width, std::int32_t height) {
    std::string text = "Point  = " + ShortestVector(point) + "\n";
    text += "View   = " + ShortestVector(view) + "\n";
    text += "Screen = (" + ShortestFloat(sx) + ", " + ShortestFloat(sy) + ")\n";
    switch (PlaceOf(view, sx, sy, width, height)) {
    case PointPlace::OnRaster:
        break;
    case PointPlace::EyePlane:
        text += "The point is in the eye's plane (view z = 0): it has no pixel.\n";
        break;
    case PointPlace::Behind:
        text += "The point is behind the camera (view z < 0): it lands mirrored through the centre.\n";
        break;
    case PointPlace::OffRaster:
        text += OffRasterLine("point", width, height);
        break;
    }
    return text;
}

std::string ProjectedPointLines(const viewing::ViewMatrix& matrix, const viewing::Vector& point, float fov,
                                std::int32_t width, std::int32_t height) {
    // TransformPoint works in place, so it gets a copy and point keeps the world coordinates that
    // PointLines prints.
    viewing::Vector view = point;
    viewing::TransformPoint(&matrix, &view);
    // ProjectPoint also takes a modifiable point, so it starts from a fresh copy of the world
    // point, not from view, which is already transformed.
    viewing::Vector projected = point;
    float sx = 0, sy = 0;
    viewing::ProjectPoint(&matrix, &projected, &sx, &sy, &fov, width, height);
    return PointLines(point, view, sx, sy, width, height);
}

std::string RayLine(const viewing::Vector& direction) { return "Ray    = " + ShortestVector(direction); }

std::string PixelNote(float sx, float sy, std::int32_t width, std::int32_t height) {
    return OnRaster(sx, sy, width, height) ? "" : OffRasterLine("pixel", width, height);
}

}  // namespace viewing::text
