#pragma once
// The five result lines: the two points and the three axes, each number in
// the result block's format, an empty line between points and axes.

#include <string>

#include "viewing/view_matrix.hpp"

namespace viewing::text {

// The result block's number format: fixed point with two decimals, right
// aligned in at least five characters ("%5.2f"), rounded to the nearest
// hundredth with an exact half going to the even digit. A minus sign appears
// only when a digit is nonzero: -0 and -0.004 print as " 0.00", never "-0.00".
std::string FormatFixed2(double value);

std::string ResultLines(const viewing::Camera& camera, const viewing::ViewMatrix& matrix);

}  // namespace viewing::text
