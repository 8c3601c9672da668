/*
 * Each public vector operation holds a ModelFpEnvironment until its result is stored, and
 * evaluates its formula in Extended.
 */
#include "viewing/vector.hpp"

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "formulas.hpp"

namespace viewing {

void VectorLength(const Vector* v, float* length) {
    const ModelFpEnvironment environment;
    *length = formulas::Length<Extended>(*v);
}

void Normalize(Vector* v) {
    const ModelFpEnvironment environment;
    formulas::Normalize<Extended>(v);
}

void DotProduct(Vector* a, Vector* b, float* result) {
    const ModelFpEnvironment environment;
    *result = formulas::Dot<Extended>(a, b);
}

// The product is formed in full before it is stored, so result may point to a or b.
void CrossProduct(const Vector* a, const Vector* b, Vector* result) {
    const ModelFpEnvironment environment;
    *result = formulas::Cross<Extended>(*a, *b);
}

}  // namespace viewing
