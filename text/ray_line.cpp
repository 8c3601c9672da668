/*
 * Labels a direction's three components as one line of output.
 */
#include "text/ray_line.hpp"

#include "text/float_text.hpp"

namespace viewing::text {

std::string RayLine(const viewing::Vector& direction) { return "Ray    = " + ShortestVector(direction); }

}  // namespace viewing::text
