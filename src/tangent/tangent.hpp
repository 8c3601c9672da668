#pragma once
// The tangent used by the projection, correctly rounded.
//
// Tangent(x) is tan(x) rounded to the nearest double (ties to even) for every
// double x: the same bits on every platform, whatever its C library does.
// tan(+-0) = +-0; tan(+-inf) and tan(NaN) are the quiet NaN 0x7ff8000000000000.
//
// It needs IEEE double arithmetic without contraction: -ffp-contract=off, and
// on i386 SSE2 arithmetic (-msse2 -mfpmath=sse).

namespace viewing {

double Tangent(double x);

// Tangent for a caller already inside the model's floating-point
// environment (a public function's guard): the same result, without a
// guard of its own.
double TangentInModelEnvironment(double x);

// The two stages of Tangent, visible for tests and benchmarks. TangentFast
// works in double-double arithmetic and fails (returns false) when its error
// bound does not decide the rounding; TangentAccurate works in multi-word
// fixed point and always gives the correctly rounded result.
namespace tangent_detail {
bool TangentFast(double x, double* result);
double TangentAccurate(double x);
}  // namespace tangent_detail

}  // namespace viewing
