#include "viewing/vector.hpp"

#include "arithmetic/extended.hpp"
#include "arithmetic/fp_environment.hpp"
#include "vector_ops.hpp"

namespace viewing {

namespace detail {

float Length(const Vector& v) {
    const Extended x = Extended(v.x);
    const Extended y = Extended(v.y);
    const Extended z = Extended(v.z);
    const Extended s = (x * x + y * y) + z * z;
    return ToFloat(SqrtOfDouble(ToDouble(s)));
}

void Normalize(Vector* v) {
    // The divisor is the stored float length, not the extended root; Opaque
    // keeps the quotients x87 divisions, whose NaN the software type gives.
    const Extended l = Opaque(Extended(Length(*v)));
    v->x = ToFloat(Extended(v->x) / l);
    v->y = ToFloat(Extended(v->y) / l);
    v->z = ToFloat(Extended(v->z) / l);
}

float Dot(Vector* a, Vector* b) {
    detail::Normalize(a);
    detail::Normalize(b);
    return ToFloat((Extended(a->x) * Extended(b->x) + Extended(a->y) * Extended(b->y)) +
                   Extended(a->z) * Extended(b->z));
}

Vector Cross(const Vector& a, const Vector& b) {
    Vector c;
    c.x = ToFloat(Extended(a.y) * Extended(b.z) - Extended(a.z) * Extended(b.y));
    c.y = ToFloat(Extended(a.z) * Extended(b.x) - Extended(a.x) * Extended(b.z));
    c.z = ToFloat(Extended(a.x) * Extended(b.y) - Extended(a.y) * Extended(b.x));
    detail::Normalize(&c);
    return c;
}

}  // namespace detail

void VectorLength(const Vector* v, float* length) {
    const ModelFpEnvironment environment;
    *length = detail::Length(*v);
}

void Normalize(Vector* v) {
    const ModelFpEnvironment environment;
    detail::Normalize(v);
}

void DotProduct(Vector* a, Vector* b, float* result) {
    const ModelFpEnvironment environment;
    *result = detail::Dot(a, b);
}

void CrossProduct(const Vector* a, const Vector* b, Vector* result) {
    const ModelFpEnvironment environment;
    *result = detail::Cross(*a, *b);
}

}  // namespace viewing
