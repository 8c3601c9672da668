#pragma once
// The vector record and the four operations the view frame is built from.
//
// Operations take pointers and deliver every result through them; none
// returns a value. Two have side effects that callers rely on: DotProduct
// normalizes both operands in place, CrossProduct normalizes its result.

#include <type_traits>

#include "viewing/export.hpp"

namespace viewing {

// A point or a direction: three floats, contiguous, nothing after them, so
// that three Vectors in a row are the rows of a ViewMatrix.
struct Vector {
    float x;
    float y;
    float z;
};
static_assert(sizeof(Vector) == 3 * sizeof(float));
static_assert(std::is_standard_layout_v<Vector> && std::is_trivial_v<Vector>);

// length = sqrt((x*x + y*y) + z*z): the sum in extended precision, rounded to
// double for the root, the extended root rounded to float.
VIEWING_API void VectorLength(const Vector* v, float* length);

// Divides x, then y, then z by the float length of v, each quotient rounded to
// float. Undefined for the zero vector (0/0 gives NaN components).
VIEWING_API void Normalize(Vector* v);

// Normalizes a, then b, in place, then writes (a.x*b.x + a.y*b.y) + a.z*b.z.
// Undefined when either operand is the zero vector.
VIEWING_API void DotProduct(Vector* a, Vector* b, float* result);

// result = a x b, component by component, then normalized in place.
// result must not alias a or b: each component reads both operands again.
// Undefined for parallel operands (the raw product is the zero vector).
VIEWING_API void CrossProduct(const Vector* a, const Vector* b, Vector* result);

}  // namespace viewing
