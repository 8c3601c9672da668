#pragma once
// A float in the shortest decimal form that reads back as the same float
// ("0.8944272", "-1e-45", "5"), independent of the locale.

#include <string>

#include "viewing/vector.hpp"

namespace viewing::text {

std::string ShortestFloat(float value);

// A double in the shortest form that reads back as the same double.
std::string ShortestDouble(double value);

// "(x, y, z)", each in the shortest form.
std::string ShortestVector(const viewing::Vector& v);

}  // namespace viewing::text
