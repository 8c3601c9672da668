#pragma once
// The five result lines: the two points and the three axes, each number in
// the result block's format, an empty line between points and axes.

#include <string>

#include "viewing/view_matrix.hpp"

namespace viewing::text {

std::string ResultLines(const viewing::Camera& camera, const viewing::ViewMatrix& matrix);

}  // namespace viewing::text
