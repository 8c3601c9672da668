#pragma once
// The sine and cosine of an angle in degrees, correctly rounded. The public
// SinDegrees and CosDegrees (viewing/orbit.hpp, which states their results)
// are these inside their guard (orbit.cpp).
//
// They need IEEE double arithmetic without contraction: -ffp-contract=off,
// and on i386 SSE2 arithmetic (-msse2 -mfpmath=sse).

namespace viewing {

// For a caller already inside the model's floating-point environment (a
// public function's guard): the same results, without a guard of their own.
double SinDegreesInModelEnvironment(double x);
double CosDegreesInModelEnvironment(double x);

// The two stages, visible for tests: the fast one works in double-double and
// fails (returns false) when its error bound does not decide the rounding;
// the accurate one works in multi-word fixed point and decides it.
namespace degrees_detail {
bool SinFast(double x, double* result);
bool CosFast(double x, double* result);
double SinAccurate(double x);
double CosAccurate(double x);
}  // namespace degrees_detail

}  // namespace viewing
