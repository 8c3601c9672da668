#include "viewing/vector.hpp"

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"

namespace viewing {

void VectorLength(const Vector* v, float* length) {
    const ModelFpEnvironment environment;
    const Extended x = Extended(v->x);
    const Extended y = Extended(v->y);
    const Extended z = Extended(v->z);
    const Extended s = (x * x + y * y) + z * z;
    *length = ToFloat(SqrtOfDouble(ToDouble(s)));
}

void Normalize(Vector* v) {
    const ModelFpEnvironment environment;
    float length;
    VectorLength(v, &length);
    // The divisor is the stored float length, not the extended root; Opaque
    // keeps the quotients x87 divisions, whose NaN the software type gives.
    const Extended l = Opaque(Extended(length));
    v->x = ToFloat(Extended(v->x) / l);
    v->y = ToFloat(Extended(v->y) / l);
    v->z = ToFloat(Extended(v->z) / l);
}

void DotProduct(Vector* a, Vector* b, float* result) {
    const ModelFpEnvironment environment;
    Normalize(a);
    Normalize(b);
    *result = ToFloat((Extended(a->x) * Extended(b->x) + Extended(a->y) * Extended(b->y)) +
                      Extended(a->z) * Extended(b->z));
}

void CrossProduct(const Vector* a, const Vector* b, Vector* result) {
    const ModelFpEnvironment environment;
    result->x = ToFloat(Extended(a->y) * Extended(b->z) - Extended(a->z) * Extended(b->y));
    result->y = ToFloat(Extended(a->z) * Extended(b->x) - Extended(a->x) * Extended(b->z));
    result->z = ToFloat(Extended(a->x) * Extended(b->y) - Extended(a->y) * Extended(b->x));
    Normalize(result);
}

}  // namespace viewing
