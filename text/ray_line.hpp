#pragma once
// The line that names a ray's direction, as the program and the page print it.

#include <string>

#include "viewing/vector.hpp"

namespace viewing::text {

// "Ray    = (x, y, z)", each component in the shortest form that reads back
// as the same float; no line break.
std::string RayLine(const viewing::Vector& direction);

}  // namespace viewing::text
