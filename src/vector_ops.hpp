#pragma once
// The vector operations without the environment guard, for the library's
// own formulas, which already run inside their public function's guard.
// Each public function in vector.hpp is its guard around one of these.

#include "viewing/vector.hpp"

namespace viewing::detail {

float Length(const Vector& v);
void Normalize(Vector* v);
float Dot(Vector* a, Vector* b);                 // normalizes a and b first
Vector Cross(const Vector& a, const Vector& b);  // normalized

}  // namespace viewing::detail
