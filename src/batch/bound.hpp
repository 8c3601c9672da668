#pragma once
// The error bound of the batch's vector kernels and the constants of one
// call that carry it (internal): plain data only, shared by the kernels,
// each compiled with its own instruction set, and the rest of the library.

#include <cstdint>

namespace viewing::batch {

// The error bound of the double evaluation.
//
// A row of the transform is, in the model, X = e(e(e(p0 + p1) + p2) + m9)
// with p0 = x m0, p1 = y m1, p2 = z m2, where e() rounds to 64 significant
// bits; the kernel forms v = d(p0 + d(p1 + d(p2 + m9))) with d() rounding
// to 53 bits (fused multiply-adds, or exact products and rounded sums where
// the instruction set has no fused operation): the same four terms, summed
// in another order, again with three roundings.
// 1. Each p is a product of two floats: 48 significant bits, of magnitude
//    0 or within [2^-298, 2^256], so exact in both arithmetics.
// 2. Every partial sum, of either order, stays within the normal double
//    range or is exact (all are multiples of 2^-298 below 2^259), so each
//    rounding errs by at most u |s| of its result s, u = 2^-53 for d() and
//    2^-64 for e().
// 3. With T = |p0| + |p1| + |p2| + |m9|, every partial sum of either order,
//    exact or rounded, is at most T (1 + u)^3; the three roundings of each
//    move its result from the exact sum E by at most 3 u T (1 + u)^3, so
//    |v - X| <= |v - E| + |E - X| <= 3 (2^-53 + 2^-64) T (1 + 2^-50)
//             < 1.5008 2^-52 T.
// 4. Per row, with G the row's largest of |m0|, |m1|, |m2| and M its |m9|:
//    |x m0| + |y m1| + |z m2| <= (|x| + |y| + |z|) G, and the size
//    S = d(d(|x| + |y|) + |z|) is at most two roundings below that sum, so
//    T <= (1 + 2^-52)^2 S G + M. The kernel takes b = c (S G + M) for each
//    row, with c = 0x1.9p-52 = 1.5625 2^-52: it bounds |v - X|, as
//    1.5008 (1 + 2^-51) < 1.5625 (1 - 2^-50) makes up for the size's
//    roundings and the few of forming b in double (each at most 2^-53
//    relative).
// 4a. A larger bound serves as well: with G and M the largest of the three
//    rows', one b = c (S G + M) bounds every row, one fused operation a
//    point instead of three. Where the largest shift is small against
//    every row's elements, so that S G dominates the bound of any view not
//    itself small, it leaves as few points undecided as the bound per row;
//    where the shifts dominate (the scene far from the origin), each row's
//    own shift matters. Which of the two is taken changes no bits.
//
// A screen coordinate is, in the model, SX = e(e(P / z) + hw) with
// P = kx x exact (step 1); the kernel forms r = d(1 / z) and
// s = d(P r + hw) with a fused multiply-add, or q = d(P r), s = d(q + hw)
// where the instruction set has none: one rounding more for the quotient
// than the model, or none. SY = e(hh - e(P / z)) likewise, with -P.
// 5. z is a finite nonzero float, so 1/z lies in [2^-128, 2^149] and P r in
//    [2^-426, 2^405] or is 0: all normal. With A = |P / z| and H = |hw|,
//    unfused: |q - e(P/z)| <= A ((1 + u_d)^2 - 1 + u_e), and the sum adds
//    (u_d + u_e)(A (1 + 2.01 u_d) + H), so
//    |s - SX| <= (3 2^-53 + 2 2^-64)(1 + 2^-50)(A + H) < 1.5006 2^-52 (A + H);
//    fused: |P r - e(P/z)| <= A (u_d + u_e), and the sum adds
//    u_d (A (1 + u_d) + H) + u_e (A (1 + u_e) + H), so
//    |s - SX| <= (2 2^-53 + 2 2^-64)(1 + 2^-52)(A + H), less.
// 6. From s alone: |P r| <= |s| / (1 - u_d) + H (q for P r, unfused) and
//    A <= |P r| (1 + 2.01 u_d), so A + H <= (1 + 2^-50)(|s| + 2H) and
//    c (|s| + 2H) bounds |s - SX| either way.
//    A z of 0 makes s infinite or NaN, which never passes below; an
//    infinite z makes r = 0 and P r exactly the model's signed zero.
//
// The decision. With B = 2b, as stored, the kernel forms lo = d(v - B) and
// hi = d(v + B).
// 7. |v| <= T (1 + 2^-51), so the rounding of v -+ B moves it by at most
//    2^-53 (|v| + B) < b: lo < v - b <= X <= v + b < hi, as b > 0 (b is at
//    least kLeastBound / 2, below). Likewise for a screen coordinate, with s
//    for v, SX for X and b = c (|s| + 2H) > 2^-52 |s|.
// 8. A view coordinate, by floats. The model rounds X to float once, to
//    nearest, with gradual underflow and overflow to infinity; the kernel
//    rounds lo and hi to float the same way. That rounding is monotonic,
//    so where lo and hi round to floats that compare equal, X, between
//    them, rounds to that float too, and the kernel takes lo's, the next
//    pass's input. Every finite point's terms are below 2^259 (step 2),
//    whatever its size; where lo and hi lie beyond the float range
//    together, the model's float is that infinity too. The zeros: only
//    reals of magnitude at most 2^-150 round to a zero; were lo and hi
//    both that small, each would err from v -+ B by at most 2^-203, so
//    hi - lo >= 2B - 2^-202 > 2^-150 (B is at least kLeastBound), a
//    contradiction. So -0 never meets +0 in the comparison (which holds
//    them equal). A point with an infinite or NaN
//    coordinate has an infinite or NaN size S, and so B (S G is infinite
//    where G > 0 and NaN where G = 0): v - B and v + B are then a NaN, or
//    infinities of opposite signs, and the ordered comparison fails.
// 8a. A view coordinate, by the cells of its bits (the kernels that hold the
//    views as doubles: kernel_body.hpp). For a double w, let
//    K(w) = (bits(w) + 2^28) with the low 29 bits cleared, the bits taken as
//    an unsigned 64-bit integer. Where K(w) is the bits of a float F (as a
//    double) with 2^-126 <= |F| <= FLT_MAX, w has the sign of F and
//    |w| lies in [|F| - h-, |F| + h+), h+ half the float spacing above |F|
//    and h- at most half that below: 2^28 double spacings of |F|'s binade
//    are half its float spacing; below a power of two the double spacing
//    halves with the float spacing; below 2^-126, 2^28 of them are 2^-151,
//    less than half the spacing 2^-149 of the subnormals; FLT_MAX + h+ is
//    where floats overflow. Every real strictly between two such w rounds
//    to F. So where K(lo) = K(hi) = bits(F), X rounds to F, and the kernel
//    takes F; K(lo) is F's double, the next pass's input.
//    No other cell passes. The kernel takes only points whose size S is
//    below Setup::largest_size, so that every row's T is at most 2^126 and
//    |lo|, |hi| < 2^127 (with step 4a's bound too, B < 2^-48 2^126): K is
//    at most 2^127's, and finite; the ordered comparison of the size keeps
//    out an infinite or NaN coordinate. Below 2^-126 - 2^-151 a cell holds
//    2^29 doubles spaced at most 2^-179 apart, less than 2^-150 in all,
//    while hi - lo > 2B - 2^-178 > 2^-150 (B is at least kLeastBound): lo
//    and hi are never in one such cell. K keeps the sign bit (the carry of
//    + 2^28 never reaches it from a finite w), so lo and hi of different
//    signs, as around an X of 0, differ. Steps 8 and 8a decide the same
//    float wherever both decide; which one a kernel takes changes no bits.
// 9. A screen coordinate, by floats: rounding to float is monotonic, so
//    where lo and hi round to floats that compare equal, SX rounds to that
//    float too. An ordered comparison: a NaN s makes lo NaN, and an
//    infinite one (z = 0) makes B infinite and one of s -+ B NaN, so neither
//    passes; -0 and +0 compare equal but never both occur, as hi - lo is
//    about 2B, more than 2^-49 (|hw|, |hh| >= 1). An s beyond the float range
//    with lo and hi beyond it too is decided as the model's infinity.
// Nothing else infinite or NaN passes: the matrix and the scales are finite
// (the batch sends any other setup to the scalar path), so only a point's
// own infinite or NaN coordinate makes one, and step 8 keeps it undecided.
//
// The second look, at the points the bound above leaves undecided: the same
// row with its rounding errors kept.
// 10. With the products exact (step 1), TwoSum(a, b) gives s = d(a + b) and
//     t = (a - d(s - d(s - a))) + (b - d(s - a)) with s + t = a + b exactly
//     and |t| <= u |s| (Knuth; in rounding to nearest, for any finite
//     operands whose sum does not overflow: here all are below 2^259).
//     The row as s1, e1 = TwoSum(p2, m9), s2, e2 = TwoSum(p1, s1),
//     s3, e3 = TwoSum(p0, s2) makes E = s3 + e1 + e2 + e3 exactly, and
//     v = d(s3 + d(d(e1 + e2) + e3)). Each |s| <= T (1 + u)^3, each
//     |e| <= u |s|, so the sum of the e errs by at most
//     2 u (3 u T)(1 + u)^5 < 6.1 2^-106 T and |v - E| <= u |v| + 6.1 2^-106 T.
//     The model's three roundings give |X - E| <= u_e |X| + 2 u_e T (1 + u_e)^2,
//     and |X| <= |v| + |v - X|, so
//     |v - X| < 1.0005 2^-53 |v| + 2.0001 2^-64 T.
// 11. The kernel takes b = c_v |v| + c_t (S G + M) with c_v = 2^-52 and
//     c_t = 2^-62, per row (T <= (1 + 2^-51)(S G + M), step 4), and decides
//     as in steps 7 and 8: the rounding of v -+ B moves it by at most
//     2^-53 (|v| + B), and B (1 - 2^-53) >= 2 b (1 - 2^-50) exceeds
//     |v - X| + 2^-53 |v| by the margins of c_v and c_t, so again
//     lo < X < hi, and step 8 or 8a decides. B is at least kLeastBound,
//     as both need; a non-finite coordinate makes B non-finite (|v| and
//     S) and fails as in step 8 (in step 8a the size's test keeps it
//     out first).
// Every bound below is stored doubled, as the decision uses it.
inline constexpr double kBoundPerSize = 0x1.9p-52;
inline constexpr double kLeastBound = 0x1p-140;          // step 8
inline constexpr double kRefinedBoundPerView = 0x1p-52;  // step 11's c_v
inline constexpr double kRefinedBoundPerSize = 0x1p-62;  // step 11's c_t
// Step 4a's one bound where the largest shift is at most this many times
// every row's largest element: a camera within a few hundred of the
// scene's units from the origin.
inline constexpr double kSharedBoundSpread = 0x1p8;

// One call's constants, formed once in the model's build of the library.
struct Setup {
    float m[12];
    double row_bound[3];            // 2c G, each row's
    double shift_bound[3];          // 2c M, each row's, at least kLeastBound
    double refined_row_bound[3];    // 2 c_t G
    double refined_shift_bound[3];  // 2 c_t M, at least kLeastBound
    bool shared_bound;              // row_bound[0], shift_bound[0] bound every row (step 4a)
    double largest_size;            // the sizes S below it keep every row's T under 2^126 (step 8a)
    // The screen (ProjectPoints only).
    float kx, ky;
    std::int32_t hw, hh;
    double screen_bound;  // 2c
    double hw_bound;      // 2c 2|hw|
    double hh_bound;      // 2c 2|hh|
};

}  // namespace viewing::batch
