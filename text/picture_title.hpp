#pragma once
// The titles of the SVG pictures, which name the camera they are of.

#include <string>

#include "viewing/view_matrix.hpp"

namespace viewing::text {

// "viewframe: Look From (x, y, z), Look At (x, y, z), field of view f", each
// number in the shortest form that reads back as the same float.
std::string PictureTitle(const viewing::Camera& camera, float fov);

// PictureTitle and ", in its world": the title of the camera's world picture.
std::string WorldPictureTitle(const viewing::Camera& camera, float fov);

}  // namespace viewing::text
