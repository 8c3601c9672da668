#include "degrees/degrees.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "arithmetic/double_double.hpp"
#include "arithmetic/evaluation_method.hpp"
#include "arithmetic/fixed_point.hpp"
#include "arithmetic/ieee_parts.hpp"
#include "arithmetic/sin_cos_series.hpp"
#include "degrees/degrees_tables.hpp"

// Outline. The angle is reduced in degrees, exactly: |x| mod 360 in integer
// arithmetic, then a quadrant (multiples of 90) and a reflection about 45, so
// that the result is +-sin(s) or +-cos(s) of one double s in [0, 45]. The
// fast stage writes s = a + t with a = i/8 and |t| <= 1/16, takes t to
// radians in double-double and combines a table of sin(a) and cos(a) with
// short series of sin t and cos t; its error bound (below 2^-67 of the
// result) decides the rounding for all but about one argument in 10^4. The
// accurate stage computes the series of sin(s pi/180) or cos(s pi/180) in
// 256-bit fixed point (1024-bit where that cannot decide), whose own error
// bound says whether its rounding is the correct one.
//
// The exact result is never a midpoint between two doubles: by Niven's
// theorem the only rational sines of a rational number of degrees are 0,
// +-1/2 and +-1, and every other value is irrational. So a precision that
// decides the rounding always exists; the 1024-bit stage has it unless the
// value lies within 2^-1000 of its own size from a midpoint, which no
// argument known comes near.

namespace viewing {
namespace {

using std::uint32_t;
using std::uint64_t;

using degrees_detail::kRadiansPerDegree1;
using degrees_detail::kRadiansPerDegree2;
using degrees_detail::kRadiansPerDegreeWords;
using degrees_detail::kSinCosTable;
using double_double::DD;
using double_double::FastTwoSum;
using double_double::Pow2;
using double_double::RoundedWithin;
using double_double::TwoProduct;
using double_double::TwoSum;
using ieee_parts::Binary;
using ieee_parts::Decompose;
using ieee_parts::QuietNaN;

// ---------------------------------------------------------------------------
// The reduction, exact.

// ax mod 360 for finite ax >= 0, exactly. With ax = m 2^e: for e < 0 the
// remainder is 2^e (m mod 360 2^-e), and 360 2^-e < 2^53 because ax >= 360
// means e >= -44; for e >= 0 it is ((m mod 360)(2^e mod 360)) mod 360. Either
// is an integer below 2^53 times a power of two, so the double is exact.
double Mod360(double ax) {
    if (ax < 360) return ax;
    const Binary b = Decompose(ax);
    if (b.e < 0) {
        const uint64_t period = uint64_t{360} << -b.e;
        return static_cast<double>(b.m % period) * Pow2(b.e);
    }
    uint64_t power = 1;  // 2^e mod 360
    for (int j = 0; j < b.e; ++j) power = power * 2 % 360;
    return static_cast<double>(b.m % 360 * power % 360);
}

// sin or cos of x degrees = (negative ? -1 : 1) (cosine ? cos : sin)(s degrees).
struct Reduced {
    double s;  // in [0, 45]
    bool cosine;
    bool negative;
};

// From r = |x| mod 360 in [0, 360): the quadrant q = floor(r / 90), and
// r - 90 q, exact by Sterbenz's lemma (90 q <= r < 90 q + 90 <= 2 (90 q) for
// q >= 1); then above 45 the reflection 90 - r, exact by the same lemma
// (45 < r < 90). sin(r) is sin, cos, -sin, -cos of r - 90 q by quadrant and
// cos(r) is cos, -sin, -cos, sin; the reflection swaps sin and cos.
Reduced Reduce(double ax, bool cosine) {
    double r = Mod360(ax);
    const int q = r >= 270 ? 3 : r >= 180 ? 2 : r >= 90 ? 1 : 0;
    r -= 90 * q;
    Reduced reduced{r, cosine == (q % 2 == 0), cosine ? (q == 1 || q == 2) : q >= 2};
    if (reduced.s > 45) {
        reduced.s = 90 - reduced.s;
        reduced.cosine = !reduced.cosine;
    }
    return reduced;
}

// Below this s (degrees) cos(s) rounds to 1: with r = s pi/180 < 2^-35.8,
// 1 > cos r > 1 - r^2/2 > 1 - 2^-72, far inside half an ulp below 1 (2^-54).
constexpr double kCosIsOne = 0x1p-30;

// ---------------------------------------------------------------------------
// The fast stage.
//
// Error bound, u = 2^-53, R the exact (cosine ? cos : sin)(a + t) of the
// kernel. s = a + t with a = i/8 and |t| <= 1/16 exactly (t = (8 s - i)/8,
// 8 s and its fraction exact). tr = t pi/180 as hi + lo within 2^-104 |tr|
// (pi/180 in two pieces within 2^-106 of it, the lo product rounded), so
// |tr| <= 2^-9.84 and z = tr.hi^2 <= 2^-19.68. The series are
//   sin tr = tr + S, S = tr^3 (-1/6 + z/120 - z^2/5040 + z^3/362880),
//   cos tr = 1 + Cc, Cc = z (-1/2 + z/24 - z^2/720 + z^3/40320),
// cut below 2^-119 of what they sum to; |S| <= 2^-22.2 |tr| with S computed
// within 8u of it (the rounding of z, tr.lo left out of tr^3 (3u), the
// rounded 1/6, the Horner sum and two products), |Cc| <= 2^-20.68 with Cc
// within 6u (tr.lo left out of z (2u), z, the sum, the product). S is left
// out below |tr| = 2^-300, where it weighs less than 2^-600 of the result.
// The table's entries are within 2^-106 of theirs.
//   sin: R = Sa + Sa Cc + Ca tr + Ca S. For i >= 1, R >= Sa/2 (sin is
//   concave on [0, 90] and t >= -a/2) and |tr| <= (1 + 2^-21) sin(1/16
//   degree) <= (1 + 2^-21) R; for i = 0, R >= |tr| (1 - 2^-21).
//   Errors, relative to R: Cc's 2 * 6u *
//   2^-20.68 = 2^-70.1; S's 8u 2^-22.2 = 2^-72.2; the two products and the
//   sum of the small terms (|small| <= 2^-19.6 R) 3u 2^-19.6 = 2^-71;
//   Sa.lo Cc and Ca.lo S left out 2^-72.6; the three sums into lo (each
//   below 2^-19.5 R) 2^-70.9; tables, tr and the rest below 2^-100.
//   Together below 2^-68.7.
//   cos: R = Ca + Ca Cc - Sa tr - Sa S >= cos(45.0625 degrees) > 0.7 Ca,
//   Ca <= 1. Cc's error 6u 2^-20.68 / 0.7 = 2^-70.6; the products and sums
//   of the small terms (below 2^-20.6) 6u 2^-20.6 / 0.7 = 2^-70.5; S's
//   below 2^-100. Together below 2^-69.4.
// The bound used, 2^-67 of the result's leading double (which is within
// 2^-52 of R), also covers its own rounding and that of the two ends
// (2^-104): both ends lie outside the exact interval around R.

constexpr double kS3 = -1.0 / 6;
constexpr double kS5 = 1.0 / 120;
constexpr double kS7 = -1.0 / 5040;
constexpr double kS9 = 1.0 / 362880;
constexpr double kC4 = 1.0 / 24;
constexpr double kC6 = -1.0 / 720;
constexpr double kC8 = 1.0 / 40320;

// The kernel: (cosine ? cos : sin)(s degrees) for s in [0, 45], if the bound
// decides it.
bool Fast(double s, bool cosine, double* result) {
    if (s == 0) {
        *result = cosine ? 1.0 : 0.0;
        return true;
    }
    // Below it Dekker's products would lose their error terms to underflow;
    // the accurate stage takes these.
    if (s < 0x1p-900) return false;
    if (cosine && s < kCosIsOne) {
        *result = 1.0;
        return true;
    }
    int i = static_cast<int>(s * 8);
    double t8 = s * 8 - i;  // exact: the fraction of 8 s
    if (t8 >= 0.5) {
        t8 -= 1;  // exact (Sterbenz)
        i += 1;
    }
    const double t = t8 * 0.125;
    DD tr = TwoProduct(t, kRadiansPerDegree1);
    tr.lo += t * kRadiansPerDegree2;

    const double atr = tr.hi < 0 ? -tr.hi : tr.hi;
    const double z = tr.hi * tr.hi;
    const double sin_rest = atr < 0x1p-300 ? 0.0 : (tr.hi * z) * (kS3 + z * (kS5 + z * (kS7 + z * kS9)));
    const double cos_rest = z * (-0.5 + z * (kC4 + z * (kC6 + z * kC8)));

    const double sa_hi = kSinCosTable[i][0];
    const double sa_lo = kSinCosTable[i][1];
    const double ca_hi = kSinCosTable[i][2];
    const double ca_lo = kSinCosTable[i][3];
    DD sum;
    double lo;
    if (!cosine) {  // Sa + (Ca tr + (Sa Cc + Ca S))
        DD p = TwoProduct(ca_hi, tr.hi);
        p.lo += ca_hi * tr.lo + ca_lo * tr.hi;
        const double small = sa_hi * cos_rest + ca_hi * sin_rest;
        sum = TwoSum(sa_hi, p.hi);
        lo = sum.lo + (sa_lo + p.lo + small);
    } else {  // Ca - (Sa tr - (Ca Cc - Sa S))
        DD p = TwoProduct(sa_hi, tr.hi);
        p.lo += sa_hi * tr.lo + sa_lo * tr.hi;
        const double small = ca_hi * cos_rest - sa_hi * sin_rest;
        sum = TwoSum(ca_hi, -p.hi);
        lo = sum.lo + (ca_lo - p.lo + small);
    }
    const DD r = FastTwoSum(sum.hi, lo);
    const double bound = 0x1p-67 * r.hi;
    return RoundedWithin(r, bound, result);
}

// ---------------------------------------------------------------------------
// The accurate stage: unsigned fixed point with F fraction words
// (arithmetic/fixed_point.hpp).

using fixed_point::Fixed;
using fixed_point::Multiply;
using fixed_point::One;
using fixed_point::RoundingAttempt;
using fixed_point::RoundToDouble;
using fixed_point::ShiftRight;
using fixed_point::SinCosSeries;

// The kernel for s in (0, 45] (cosine: s >= kCosIsOne).
//
// Error bound, in units of 2^-32F. s is exact in the fixed point: for
// s >= 2^-40 as it is (k = 0), below that scaled by 2^k into [1/2, 1), with
// the series' r^2 scaled back by 2^-2k. pi/180 is low by less than one unit,
// so r = s pi/180 (below 0.786) is within 46 units and r^2 (below 0.62)
// within 74. A term is the one before times r^2 over (2n)(2n + 1) or
// (2n - 1)(2n), each truncated: sin's first terms are off by at most 46,
// 15.6 and 1.9, cos's by 0, 38.5 and 5, every later one by at most 1.2 (the
// factor r^2 / 12 < 0.06 damps what came before); there are fewer than 90
// of them at 1024 bits, and the truncated tail is below one unit. So the sum
// is within 2^8 units, and the bits from 10 up decide.
template <int F>
RoundingAttempt Accurate(double s, bool cosine) {
    const Binary b = Decompose(s);
    int k = 0;
    int position = b.e + 32 * F;  // of m's last bit
    if (s < 0x1p-40) {
        k = -b.e - 53;
        position = 32 * F - 53;
    }
    Fixed<F> r{};
    for (int j = 0; j < 53; ++j) {
        if ((b.m >> j) & 1) r.w[(position + j) / 32] |= uint32_t{1} << ((position + j) % 32);
    }
    Fixed<F> per_degree{};
    for (int j = 0; j < F; ++j) per_degree.w[F - 1 - j] = kRadiansPerDegreeWords[j];
    r = Multiply(r, per_degree);
    Fixed<F> r2 = Multiply(r, r);
    if (k > 0) ShiftRight(r2, 2 * k);

    return RoundToDouble(SinCosSeries(cosine ? One<F>() : r, r2, cosine), k, 10);
}

// Zero results: sin keeps the sign of x (sin(-180) = -0), cos is +0, as
// MPFR's sinu and cosu give them.
double Signed(double magnitude, const Reduced& reduced, bool sine, double x) {
    if (magnitude == 0) return sine && std::signbit(x) ? -0.0 : 0.0;
    return reduced.negative != (sine && x < 0) ? -magnitude : magnitude;
}

bool FastOf(double x, bool sine, double* result) {
    const double ax = x < 0 ? -x : x;
    if (!(ax < std::numeric_limits<double>::infinity())) {
        *result = QuietNaN();
        return true;
    }
    const Reduced reduced = Reduce(ax, !sine);
    double magnitude;
    if (!Fast(reduced.s, reduced.cosine, &magnitude)) return false;
    *result = Signed(magnitude, reduced, sine, x);
    return true;
}

double AccurateOf(double x, bool sine) {
    const double ax = x < 0 ? -x : x;
    if (!(ax < std::numeric_limits<double>::infinity())) return QuietNaN();
    const Reduced reduced = Reduce(ax, !sine);
    double magnitude;
    if (reduced.s == 0) {
        magnitude = reduced.cosine ? 1.0 : 0.0;
    } else if (reduced.cosine && reduced.s < kCosIsOne) {
        magnitude = 1.0;
    } else {
        magnitude =
            fixed_point::RoundedOnLadder([&reduced]<int F>() { return Accurate<F>(reduced.s, reduced.cosine); });
    }
    return Signed(magnitude, reduced, sine, x);
}

double Of(double x, bool sine) {
    double result;
    if (FastOf(x, sine, &result)) return result;
    return AccurateOf(x, sine);
}

}  // namespace

namespace degrees_detail {

bool SinFast(double x, double* result) { return FastOf(x, true, result); }
bool CosFast(double x, double* result) { return FastOf(x, false, result); }
double SinAccurate(double x) { return AccurateOf(x, true); }
double CosAccurate(double x) { return AccurateOf(x, false); }

}  // namespace degrees_detail

double SinDegreesInModelEnvironment(double x) { return Of(x, true); }
double CosDegreesInModelEnvironment(double x) { return Of(x, false); }

}  // namespace viewing
