#include "tangent/tangent.hpp"

#include <bit>
#include <cstdint>
#include <limits>

#include "arithmetic/double_double.hpp"
#include "arithmetic/evaluation_method.hpp"
#include "arithmetic/fixed_point.hpp"
#include "arithmetic/fp_environment.hpp"
#include "arithmetic/ieee_parts.hpp"
#include "arithmetic/sin_cos_series.hpp"
#include "tangent/tangent_tables.hpp"

// Outline. x = k pi/2 + r with |r| <= pi/4, so tan(x) = tan(r) for even k and
// -1/tan(r) for odd k. The fast stage reduces exactly (Cody-Waite with three
// pieces of pi/2 below 3pi/4, Payne-Hanek with 128 fraction bits above),
// writes r = a + b with a = i/512 and |b| <= 2^-10, and evaluates
// tan(r) = (tan a + tan b) / (1 - tan a tan b) in double-double from a table
// of tan(i/512) and a short series for tan b. Its error bound decides the
// rounding but for about one random argument in 10^7 (more near 2^-26, where
// tan x - x comes close to half an ulp); then the accurate stage redoes
// everything in 256-bit fixed point (1024-bit if even that cannot decide,
// which no known argument needs: the hardest known cases have fewer than 80
// equal bits after the rounding bit).

namespace viewing {
namespace {

using std::uint32_t;
using std::uint64_t;

constexpr double kU = 0x1p-53;  // unit roundoff

// The tables (2/pi, pi/2 and tan(i/512)) are computed with MPFR and written
// by generate_tangent_tables > src/tangent/tangent_tables.hpp.
using tangent_detail::kHalfPi1;
using tangent_detail::kHalfPi2;
using tangent_detail::kHalfPi3;
using tangent_detail::kHalfPiFraction;
using tangent_detail::kTanTable;
using tangent_detail::kTwoOverPi;

// ---------------------------------------------------------------------------
// Double-double arithmetic (arithmetic/double_double.hpp).

using double_double::DD;
using double_double::FastTwoSum;
using double_double::Pow2;
using double_double::RoundedWithin;
using double_double::TwoProduct;
using double_double::TwoSum;
using ieee_parts::Binary;
using ieee_parts::Decompose;
using ieee_parts::QuietNaN;

// Relative error below 16 u^2 for normalized operands.
DD Divide(DD a, DD b) {
    const double qh = a.hi / b.hi;
    const DD p = TwoProduct(qh, b.hi);
    const double r = (((a.hi - p.hi) - p.lo) + a.lo) - qh * b.lo;
    return FastTwoSum(qh, r / b.hi);
}

// ---------------------------------------------------------------------------
// Reduction by pi/2 in integer arithmetic.

// For x = m 2^e (m < 2^53, 32 F + 64 + e > 0) writes y = x 2/pi modulo 2 in
// fixed point: y[F] is the integer part, 0 or 1, and y[F - 1] .. y[0] the
// fraction, leading word first. y is below the true value by less than
// 1.001 units of its last place. Words of 2/pi that would only add even
// integers are skipped, so the cost does not grow with the exponent.
template <int F>
void ReduceByHalfPi(uint64_t m, int e, uint32_t (&y)[F + 1]) {
    const int first = e >= 33 ? (e - 33) / 32 + 1 : 0;
    // Enough words that the product carries 32 F + 64 fraction bits: the
    // words left out then weigh less than 2^-(32 F + 11).
    const int end = (32 * F + 64 + e + 31) / 32;
    const int n = end - first;  // at most F + 3
    uint32_t p[F + 8] = {};     // m times the words, least significant first
    const uint32_t m0 = static_cast<uint32_t>(m);
    const uint32_t m1 = static_cast<uint32_t>(m >> 32);
    uint64_t carry = 0;
    for (int j = 0; j < n; ++j) {
        const uint64_t t = uint64_t{kTwoOverPi[end - 1 - j]} * m0 + carry;
        p[j] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    p[n] = static_cast<uint32_t>(carry);
    carry = 0;
    for (int j = 0; j < n; ++j) {
        const uint64_t t = uint64_t{kTwoOverPi[end - 1 - j]} * m1 + p[j + 1] + carry;
        p[j + 1] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    p[n + 1] = static_cast<uint32_t>(carry);
    // The product has 32 end - e fraction bits; keep the leading 32 F.
    const int shift = 32 * end - e - 32 * F;  // at least 64
    const int word = shift / 32;
    const int bit = shift % 32;
    for (int j = 0; j <= F; ++j) {
        const uint64_t pair = (uint64_t{p[word + j + 1]} << 32) | p[word + j];
        y[j] = static_cast<uint32_t>(pair >> bit);
    }
    y[F] &= 1;
}

constexpr double kTiny = 0x1p-27;                    // below it tan(x) rounds to x: tan x - x < x^3/2 < ulp(x)/4
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;  // kHalfPi1 / 2, just below pi/4
constexpr double kCodyWaiteEnd = 2.356;              // below 3 pi/4

// ---------------------------------------------------------------------------
// The fast stage.
//
// Error bound, u = 2^-53. tan b = b + C with C = b^3 (1/3 + 2/15 b^2 +
// 17/315 b^4 + 62/2835 b^6), the series cut where it weighs < 2^-85 C; C is
// summed in double with a relative error < 5u, and the rest of tan b is
// exact to 2^-103. That error in tan b changes tan(a + b) by at most
// 2.004 |dC| (1 + T^2 <= 2, 1 - T t >= 1 - 2^-10) and cot(a + b) by at most
// 2.004 |dC| cot^2; hence the absolute term 12.1 u |C| (cot^2). Every other
// error is relative to the result: table 2^-104.9, t 2^-101.9, T + t 2^-101.7
// (no cancellation: for i >= 1, tan a >= 2 |tan b|), 1 - T t 2^-104,
// division 2^-102, sum below 2^-100, taken as 2^-98; the reduction adds
// 1.6 times its relative error in r (2r / sin 2r <= pi/2): 2^-104 for
// Cody-Waite, 2^-101 + 1.01 2^(z - 127) for Payne-Hanek, where z is the count
// of leading zeros of the 128-bit fraction. The bound is used with a 5%
// margin, which also covers its own rounding.

bool Fast(double x, double* result) {
    const double ax = x < 0 ? -x : x;
    if (!(ax < std::numeric_limits<double>::infinity())) {
        *result = QuietNaN();
        return true;
    }
    if (ax < kTiny) {
        *result = x;
        return true;
    }

    DD r;
    bool odd;          // k odd: the result is -1/tan(r)
    bool negative_r;   // r < 0
    double reduction;  // relative error bound of r
    if (ax <= kQuarterPi) {
        r = {ax, 0.0};
        odd = false;
        negative_r = false;
        reduction = 0.0;
    } else if (ax < kCodyWaiteEnd) {
        // ax - kHalfPi1 is exact (Sterbenz); |r| >= 2^-54 since no double is
        // nearer to pi/2, so the 2^-163 left out of pi/2 is 2^-109 of r.
        const DD s = TwoSum(ax - kHalfPi1, -kHalfPi2);
        r = FastTwoSum(s.hi, s.lo - kHalfPi3);
        odd = true;
        negative_r = r.hi < 0;
        if (negative_r) r = {-r.hi, -r.lo};
        reduction = 0x1p-104;
    } else {
        const Binary b = Decompose(ax);
        uint32_t y[5];
        ReduceByHalfPi<4>(b.m, b.e, y);
        odd = (y[4] & 1) != 0;
        uint64_t hi = (uint64_t{y[3]} << 32) | y[2];
        uint64_t lo = (uint64_t{y[1]} << 32) | y[0];
        negative_r = (hi >> 63) != 0;
        if (negative_r) {  // fraction >= 1/2: k is one more, |r| from 1 - fraction
            hi = ~hi;
            lo = ~lo + 1;
            if (lo == 0) hi += 1;
            odd = !odd;
        }
        if (hi == 0 && lo == 0) return false;
        int zeros;
        if (hi == 0) {
            zeros = 64 + std::countl_zero(lo);
            hi = lo << (zeros - 64);
            lo = 0;
        } else {
            zeros = std::countl_zero(hi);
            if (zeros != 0) {
                hi = (hi << zeros) | (lo >> (64 - zeros));
                lo <<= zeros;
            }
        }
        const double lead = static_cast<double>(static_cast<int64_t>(hi >> 11)) * Pow2(-53 - zeros);
        const double next =
            static_cast<double>(static_cast<int64_t>(((hi & 0x7ff) << 42) | (lo >> 22))) * Pow2(-106 - zeros);
        const DD f = FastTwoSum(lead, next);
        DD p = TwoProduct(f.hi, kHalfPi1);
        p.lo += f.hi * kHalfPi2 + f.lo * kHalfPi1;
        r = FastTwoSum(p.hi, p.lo);
        reduction = 0x1p-101 + 1.01 * Pow2(zeros - 127);
    }

    // r = a + b, a = i/512; r.hi - a is exact (Sterbenz, or a = 0).
    const int i = static_cast<int>(r.hi * 512 + 0.5);
    const DD b = TwoSum(r.hi - i * 0x1p-9, r.lo);

    // t = tan b = b + C + b.lo b^2 (the last term from tan' = 1 + tan^2).
    const double z = b.hi * b.hi;
    const double poly =
        0x1.5555555555555p-2 + z * (0x1.1111111111111p-3 + z * (0x1.ba1ba1ba1ba1cp-5 + z * 0x1.664f4882c10fap-6));
    const double c = (b.hi * z) * poly;
    DD t = FastTwoSum(b.hi, c);
    t = FastTwoSum(t.hi, t.lo + (b.lo + b.lo * z));

    const double th = kTanTable[i][0];
    const double tl = kTanTable[i][1];
    DD num = TwoSum(th, t.hi);  // tan a + tan b
    num = FastTwoSum(num.hi, num.lo + (tl + t.lo));
    DD prod = TwoProduct(th, t.hi);  // 1 - tan a tan b
    prod.lo += th * t.lo + tl * t.hi;
    DD den = FastTwoSum(1.0, -prod.hi);
    den = FastTwoSum(den.hi, den.lo - prod.lo);

    const DD q = odd ? Divide(den, num) : Divide(num, den);
    const double ac = c < 0 ? -c : c;
    const double aq = q.hi < 0 ? -q.hi : q.hi;
    const double bound = 1.05 * (12.1 * kU * ac * (odd ? aq * aq : 1.0) + (0x1p-98 + 1.6 * reduction) * aq);
    double rounded;
    if (!RoundedWithin(q, bound, &rounded)) return false;
    *result = ((x < 0) != (negative_r != odd)) ? -rounded : rounded;
    return true;
}

// ---------------------------------------------------------------------------
// The accurate stage: unsigned fixed point with F fraction words
// (arithmetic/fixed_point.hpp).

using fixed_point::Divide;
using fixed_point::Fixed;
using fixed_point::LeadingBit;
using fixed_point::Multiply;
using fixed_point::One;
using fixed_point::RoundingAttempt;
using fixed_point::RoundToDouble;
using fixed_point::SinCosSeries;

template <int F>
constexpr Fixed<F> HalfPi() {  // pi/2 less than one unit low
    Fixed<F> h{};
    h.w[F] = 1;
    for (int j = 0; j < F; ++j) h.w[F - 1 - j] = kHalfPiFraction[j];
    return h;
}

// Error bound, in units of 2^-32F: the fraction of x 2/pi is within 1.001,
// r = fraction * pi/2 within 3.1, r^2 within 6. Each series term is off by
// at most 2.5 (the multiplication and division truncate, and the term ratio
// r^2 / (2n (2n + 1)) < 0.11 damps what came before); there are fewer than
// 12.5 (F + 1) terms. So sin r and cos r are both within 2^12 units, and
// their quotient q within 2^(15 - L) q, L the lower leading-bit index of the
// two.
template <int F>
RoundingAttempt Accurate(double ax) {
    const Binary b = Decompose(ax);
    uint32_t y[F + 1];
    ReduceByHalfPi<F>(b.m, b.e, y);
    bool odd = (y[F] & 1) != 0;
    Fixed<F> f{};
    for (int j = 0; j < F; ++j) f.w[j] = y[j];
    const bool negative_r = (y[F - 1] >> 31) != 0;
    if (negative_r) {  // 1 - fraction
        uint64_t borrow = 0;
        for (int j = 0; j < F; ++j) {
            const uint64_t d = uint64_t{0} - f.w[j] - borrow;
            f.w[j] = static_cast<uint32_t>(d);
            borrow = (d >> 32) & 1;
        }
        odd = !odd;
    }
    const Fixed<F> r = Multiply(f, HalfPi<F>());
    const Fixed<F> r2 = Multiply(r, r);
    const Fixed<F> sine = SinCosSeries(r, r2, false);
    const Fixed<F> cosine = SinCosSeries(One<F>(), r2, true);

    const Fixed<F>& num = odd ? cosine : sine;
    const Fixed<F>& den = odd ? sine : cosine;
    const int num_bit = LeadingBit(num);
    const int den_bit = LeadingBit(den);
    if (num_bit < 0 || den_bit < 0) return {0.0, false};
    const int good = (num_bit < den_bit ? num_bit : den_bit) - 15;  // correct bits of q

    // q (with its leading bit at 32 F - 1) is within 2^(32 F - good + 1)
    // units, so the bits from 32 F - good + 2 up decide.
    Fixed<F> q;
    const int exponent = Divide(num, den, &q);  // the quotient is q 2^(exponent + 1)
    RoundingAttempt attempt = RoundToDouble(q, -exponent - 1, 32 * F - good + 2);
    if (negative_r != odd) attempt.value = -attempt.value;
    return attempt;
}

}  // namespace

namespace tangent_detail {

bool TangentFast(double x, double* result) { return Fast(x, result); }

double TangentAccurate(double x) {
    const double ax = x < 0 ? -x : x;
    if (!(ax < std::numeric_limits<double>::infinity())) return QuietNaN();
    if (ax < kTiny) return x;
    const double value = fixed_point::RoundedOnLadder([ax]<int F>() { return Accurate<F>(ax); });
    return x < 0 ? -value : value;
}

}  // namespace tangent_detail

double TangentInModelEnvironment(double x) {
    double y;
    if (Fast(x, &y)) return y;
    return tangent_detail::TangentAccurate(x);
}

double Tangent(double x) {
    const ModelFpEnvironment environment(x);
    return TangentInModelEnvironment(x);
}

}  // namespace viewing
