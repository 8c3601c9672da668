#pragma once
// The vector kernel, written once over the lane count; included by one
// translation unit per instruction set, which defines VIEWING_LANES (the
// doubles in a register) and VIEWING_KERNEL (the Kernel it defines), and is
// compiled with that set's flags. Everything here has internal linkage and
// calls nothing from a header but builtins and intrinsics (which are never
// emitted out of line), so no code built with these flags can stand in for
// a function that the rest of the library calls.
//
// Lanes are GCC/Clang vector extensions: the compiler maps them to SSE2,
// AVX2, AVX-512 or NEON registers according to the flags. Nothing is fused
// by the compiler (-ffp-contract=off); the fused operations written here are
// allowed for by the error bound, which is proved in kernel.hpp (and where
// the instruction set has none, they are the unfused ones, which it allows
// for too).

#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__aarch64__)
#include <arm_neon.h>
#endif

#include "batch/kernel.hpp"
#include "formulas.hpp"

#ifndef VIEWING_LANES
#error "define VIEWING_LANES and VIEWING_KERNEL before including lanes.hpp"
#endif

namespace viewing::batch {
namespace {

constexpr int kLanes = VIEWING_LANES;
static_assert(kBlock % kLanes == 0);

typedef double Doubles __attribute__((vector_size(8 * kLanes)));
typedef std::int64_t Longs __attribute__((vector_size(8 * kLanes)));
typedef std::uint64_t ULongs __attribute__((vector_size(8 * kLanes)));
typedef float Floats __attribute__((vector_size(4 * kLanes)));
typedef std::int32_t Ints __attribute__((vector_size(4 * kLanes)));
typedef float TwoFloats __attribute__((vector_size(8 * kLanes)));

// Not 0 + d, which would turn a -0 into +0.
Doubles Splat(double d) {
    Doubles v;
    for (int i = 0; i < kLanes; ++i) v[i] = d;
    return v;
}

// a b + c rounded once.
Doubles FusedMultiplyAdd(Doubles a, Doubles b, Doubles c) {
#if defined(__AVX512F__) && VIEWING_LANES == 8
    return (Doubles)_mm512_fmadd_pd((__m512d)a, (__m512d)b, (__m512d)c);
#elif defined(__FMA__) && VIEWING_LANES == 4
    return (Doubles)_mm256_fmadd_pd((__m256d)a, (__m256d)b, (__m256d)c);
#elif defined(__aarch64__) && VIEWING_LANES == 2
    return (Doubles)vfmaq_f64((float64x2_t)c, (float64x2_t)a, (float64x2_t)b);
#else
    return a * b + c;
#endif
}

// The arithmetic the formulas are instantiated for, types of this file's
// own so that no instantiation is shared with another instruction set:
// Widened holds floats, or the raster's integer halves, exactly in double
// lanes; a Product, only ever of two floats, is exact in double (48
// significant bits, magnitude 0 or in [2^-298, 2^256]) and is kept
// unrounded; Rounded holds the double results.
// A row's sum is kept unformed until its last term and then formed as
// three fused operations from that term up, x m0 + (y m1 + (z m2 + m9)):
// three roundings of double, as the model's order has, which is all the
// bound asks of them (kernel.hpp, step 3).
struct Widened {
    Doubles v;
};
struct Product {
    Doubles a, b;
};
struct Rounded {
    Doubles v;
};
struct TwoProducts {
    Product p, q;
};
struct ThreeProducts {
    Product p, q, r;
};
Product operator*(Widened a, Widened b) { return {a.v, b.v}; }
TwoProducts operator+(Product p, Product q) { return {p, q}; }
ThreeProducts operator+(TwoProducts s, Product r) { return {s.p, s.q, r}; }
Rounded operator+(ThreeProducts s, Widened w) {
    const Doubles r = FusedMultiplyAdd(s.r.a, s.r.b, w.v);
    return {FusedMultiplyAdd(s.p.a, s.p.b, FusedMultiplyAdd(s.q.a, s.q.b, r))};
}

// The divisor of both screen coordinates, as one reciprocal r: the quotient
// is the exact product P times r, which the sum with the raster's half then
// rounds once (twice without fused operations); the bound allows for both
// (kernel.hpp, step 5).
struct Reciprocal {
    Doubles r;
};
struct Quotient {
    Doubles p, r;
};
Quotient operator/(Product p, Reciprocal z) { return {p.a * p.b, z.r}; }
Rounded operator+(Quotient q, Widened w) { return {FusedMultiplyAdd(q.p, q.r, w.v)}; }
Rounded operator-(Widened w, Quotient q) { return {FusedMultiplyAdd(-q.p, q.r, w.v)}; }

Doubles Abs(Doubles v) { return (Doubles)((Longs)v & (Longs{} + INT64_MAX)); }
// 3N floats of N points, x y z x y z ..., into the N x, y and z.
template <int J, int... K>
Floats Coordinate(TwoFloats ab, TwoFloats cc, std::integer_sequence<int, K...>) {
    return __builtin_shufflevector(ab, cc, (3 * K + J)...);
}
template <int... K>
TwoFloats Join(Floats a, Floats b, std::integer_sequence<int, K...>) {
    return __builtin_shufflevector(a, b, K..., (kLanes + K)...);
}
constexpr auto kLaneIndex = std::make_integer_sequence<int, kLanes>{};

void LoadPoints(const Vector* points, Floats* x, Floats* y, Floats* z) {
    Floats a, b, c;
    __builtin_memcpy(&a, points, sizeof a);
    __builtin_memcpy(&b, reinterpret_cast<const float*>(points) + kLanes, sizeof b);
    __builtin_memcpy(&c, reinterpret_cast<const float*>(points) + 2 * kLanes, sizeof c);
#if VIEWING_LANES == 4
    // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3: each coordinate's
    // four lie in four different lanes, so two blends and a permutation
    // within the register gather them (no register has a two-source
    // permutation of floats before AVX-512).
    const Floats bx = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 1, 6, 3), c, 0, 5, 2, 3);
    const Floats by = __builtin_shufflevector(__builtin_shufflevector(b, a, 0, 5, 2, 3), c, 0, 1, 6, 3);
    const Floats bz = __builtin_shufflevector(__builtin_shufflevector(c, b, 0, 5, 2, 3), a, 0, 1, 6, 3);
    *x = __builtin_shufflevector(bx, bx, 0, 3, 2, 1);
    *y = __builtin_shufflevector(by, by, 1, 0, 3, 2);
    *z = __builtin_shufflevector(bz, bz, 2, 1, 0, 3);
#else
    const TwoFloats ab = Join(a, b, kLaneIndex), cc = Join(c, c, kLaneIndex);
    *x = Coordinate<0>(ab, cc, kLaneIndex);
    *y = Coordinate<1>(ab, cc, kLaneIndex);
    *z = Coordinate<2>(ab, cc, kLaneIndex);
#endif
}

// Float g of the interleaved x y z ... from xy (x then y) and zz (z twice).
constexpr int Interleaved(int g) { return g % 3 == 2 ? 2 * kLanes + g / 3 : (g % 3) * kLanes + g / 3; }
template <int Q, int... K>
Floats Chunk(TwoFloats xy, TwoFloats zz, std::integer_sequence<int, K...>) {
    return __builtin_shufflevector(xy, zz, Interleaved(Q * kLanes + K)...);
}

#if VIEWING_LANES == 4
// The register as it stands, opaque to the optimiser, which cannot merge
// the permutation before with the blends after (Clang would turn the blends
// into shuffles, which fewer of the processor's ports run).
Floats Settled(Floats v) {
#if defined(__x86_64__) || defined(__i386__)
    __asm__("" : "+x"(v));
#endif
    return v;
}
#endif

void StorePoints(Vector* points, Floats x, Floats y, Floats z) {
#if VIEWING_LANES == 4
    // The load's permutations and blends, undone.
    const Floats px = Settled(__builtin_shufflevector(x, x, 0, 3, 2, 1));
    const Floats py = Settled(__builtin_shufflevector(y, y, 1, 0, 3, 2));
    const Floats pz = Settled(__builtin_shufflevector(z, z, 2, 1, 0, 3));
    const Floats a = __builtin_shufflevector(__builtin_shufflevector(px, py, 0, 5, 2, 3), pz, 0, 1, 6, 3);
    const Floats b = __builtin_shufflevector(__builtin_shufflevector(py, pz, 0, 5, 2, 3), px, 0, 1, 6, 3);
    const Floats c = __builtin_shufflevector(__builtin_shufflevector(pz, px, 0, 5, 2, 3), py, 0, 1, 6, 3);
#else
    const TwoFloats xy = Join(x, y, kLaneIndex), zz = Join(z, z, kLaneIndex);
    const Floats a = Chunk<0>(xy, zz, kLaneIndex), b = Chunk<1>(xy, zz, kLaneIndex), c = Chunk<2>(xy, zz, kLaneIndex);
#endif
    float* const out = reinterpret_cast<float*>(points);
    __builtin_memcpy(out, &a, sizeof a);
    __builtin_memcpy(out + kLanes, &b, sizeof b);
    __builtin_memcpy(out + 2 * kLanes, &c, sizeof c);
}

void Store(float* f, Floats v) { __builtin_memcpy(f, &v, sizeof v); }
Floats Load(const float* f) {
    Floats v;
    __builtin_memcpy(&v, f, sizeof v);
    return v;
}
// One instruction where GCC would widen each half and join them.
Doubles Widen(Floats f) {
#if defined(__AVX512F__) && VIEWING_LANES == 8
    // (The masked form: GCC 12's plain one warns of its undefined start.)
    return (Doubles)_mm512_maskz_cvtps_pd(0xFF, (__m256)f);
#elif defined(__AVX__) && VIEWING_LANES == 4
    return (Doubles)_mm256_cvtps_pd((__m128)f);
#elif defined(__aarch64__) && VIEWING_LANES == 2
    return (Doubles)vcvt_f64_f32((float32x2_t)f);
#else
    return __builtin_convertvector(f, Doubles);
#endif
}
// Exact wherever it is used: the doubles are floats.
Floats Narrow(Doubles d) { return __builtin_convertvector(d, Floats); }

// All ones in the lanes where a and b are equal. SSE2 has no 64-bit
// comparison, and GCC would compare lane by lane in general registers.
Longs Equal(ULongs a, ULongs b) {
#if defined(__SSE2__) && !defined(__SSE4_1__) && VIEWING_LANES == 2
    const __m128i halves = _mm_cmpeq_epi32((__m128i)a, (__m128i)b);
    return (Longs)_mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
#else
    return (Longs)(a == b);
#endif
}

// The decision (kernel.hpp, step 8): all ones in the lanes where v - bound
// and v + bound lie in one float's cell, that float in *rounded (as a
// double). The caller keeps out the cells that are not a normal float's.
Longs Decide(Doubles v, Doubles bound, Doubles* rounded) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 28;
    constexpr std::uint64_t kCell = ~((std::uint64_t{1} << 29) - 1);
    const ULongs lo = (((ULongs)(v - bound)) + kHalf) & kCell;
    const ULongs hi = (((ULongs)(v + bound)) + kHalf) & kCell;
    *rounded = (Doubles)lo;
    return Equal(lo, hi);
}

// The screen's decision (kernel.hpp, step 9): all ones in the lanes where
// v - bound and v + bound round to equal floats, the lower in *rounded.
// An ordered comparison, so that NaN never passes.
Ints DecideFloat(Doubles v, Doubles bound, Floats* rounded) {
    *rounded = Narrow(v - bound);
    return (Ints)(*rounded == Narrow(v + bound));
}

// Whether every lane of a mask is all ones.
template <typename Mask>
bool AllLanes(Mask v) {
    if constexpr (sizeof(Mask) == 32) {
#if defined(__AVX__)
        return _mm256_testc_si256((__m256i)v, _mm256_set1_epi64x(-1)) != 0;
#endif
    } else if constexpr (sizeof(Mask) == 16) {
#if defined(__AVX__)
        return _mm_testc_si128((__m128i)v, _mm_set1_epi64x(-1)) != 0;
#endif
    }
    auto all = v[0];
    for (std::size_t i = 1; i < sizeof(Mask) / sizeof(v[0]); ++i) all &= v[i];
    return all == -1;
}

struct Constants {
    Widened m[12];
    Widened kx, ky, hw, hh;
    Doubles row_bound, shift_bound;
    Doubles screen_bound, hw_bound, hh_bound;
    Doubles largest_size;
    explicit Constants(const Setup& s) {
        for (int i = 0; i < 12; ++i) m[i] = {Splat(s.m[i])};
        row_bound = Splat(s.row_bound);
        shift_bound = Splat(s.shift_bound);
        kx = {Splat(s.kx)};
        ky = {Splat(s.ky)};
        hw = {Splat(s.hw)};
        hh = {Splat(s.hh)};
        screen_bound = Splat(s.screen_bound);
        hw_bound = Splat(s.hw_bound);
        hh_bound = Splat(s.hh_bound);
        largest_size = Splat(s.largest_size);
    }
};

// The view coordinates of kLanes points, rounded to float (held in doubles)
// where decided.
Longs ViewLanes(const Constants& c, const float* px, const float* py, const float* pz, Doubles view[3]) {
    const Widened x{Widen(Load(px))}, y{Widen(Load(py))}, z{Widen(Load(pz))};
    // At least the largest magnitude; NaN or infinite where a coordinate is.
    const Doubles size = (Abs(x.v) + Abs(y.v)) + Abs(z.v);
    Longs decided = (Longs)(size < c.largest_size);
    const Doubles bound = FusedMultiplyAdd(size, c.row_bound, c.shift_bound);
    for (int r = 0; r < 3; ++r) {
        const Rounded v = formulas::Row(x, y, z, c.m[3 * r], c.m[3 * r + 1], c.m[3 * r + 2], c.m[9 + r]);
        decided &= Decide(v.v, bound, &view[r]);
    }
    return decided;
}

// The screen of kLanes view points, rounded to float where decided.
Ints ScreenLanes(const Constants& c, const Doubles view[3], Floats* sx, Floats* sy) {
    const Widened x{view[0]}, y{view[1]};
    const Reciprocal z{1.0 / view[2]};
    const Doubles px = formulas::ScreenX(c.kx, x, z, c.hw).v;
    const Doubles py = formulas::ScreenY(c.hh, c.ky, y, z).v;
    const Doubles bx = FusedMultiplyAdd(Abs(px), c.screen_bound, c.hw_bound);
    const Doubles by = FusedMultiplyAdd(Abs(py), c.screen_bound, c.hh_bound);
    return DecideFloat(px, bx, sx) & DecideFloat(py, by, sy);
}

// Gathers the points of the first n that decided leaves undecided into
// block->lanes.
template <typename Flag>
std::size_t Undecided(const Flag* decided, Block* block, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (decided[i] == 0) block->lanes[count++] = static_cast<std::uint32_t>(i);
    }
    return count;
}

Doubles LoadDoubles(const double* d) {
    Doubles v;
    __builtin_memcpy(&v, d, sizeof v);
    return v;
}
void StoreDoubles(double* d, Doubles v) { __builtin_memcpy(d, &v, sizeof v); }

// The first pass: kBlock points into the block's view coordinates, decided
// or recomputed from the points, which it leaves as they are. Only the
// first n count (the others pad a short block).
void TransformBlock(const Setup& setup, const Constants& c, const Vector* points, std::size_t n, Block* b,
                    BatchStats* stats) {
    // The coordinates apart first, so that the loop below takes them
    // straight from memory.
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        Floats fx, fy, fz;
        LoadPoints(points + i, &fx, &fy, &fz);
        Store(&b->fx[i], fx);
        Store(&b->fy[i], fy);
        Store(&b->fz[i], fz);
    }
    Longs all = ~Longs{};
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        Doubles view[3];
        const Longs decided = ViewLanes(c, &b->fx[i], &b->fy[i], &b->fz[i], view);
        StoreDoubles(&b->vx[i], view[0]);
        StoreDoubles(&b->vy[i], view[1]);
        StoreDoubles(&b->vz[i], view[2]);
        __builtin_memcpy(&b->view_decided[i], &decided, sizeof decided);
        all &= decided;
    }
    if (!AllLanes(all)) [[unlikely]] {
        const std::size_t count = Undecided(b->view_decided, b, n);
        RecomputeViews(setup, points, b, count);
        if (stats != nullptr) stats->view_fallbacks += count;
    }
}

void WriteViews(const Block* b, Vector* points) {
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        StorePoints(points + i, Narrow(LoadDoubles(&b->vx[i])), Narrow(LoadDoubles(&b->vy[i])),
                    Narrow(LoadDoubles(&b->vz[i])));
    }
}

// The second pass, once the views are final: each view's screen into sx,
// sy, and the views into the points.
void ScreenBlock(const Setup& setup, const Constants& c, std::size_t n, Block* b, Vector* points, float* sx, float* sy,
                 BatchStats* stats) {
    Ints all = ~Ints{};
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        const Doubles view[3] = {LoadDoubles(&b->vx[i]), LoadDoubles(&b->vy[i]), LoadDoubles(&b->vz[i])};
        Floats x, y;
        const Ints decided = ScreenLanes(c, view, &x, &y);
        Store(&sx[i], x);
        Store(&sy[i], y);
        Store(&b->fx[i], Narrow(view[0]));
        Store(&b->fy[i], Narrow(view[1]));
        Store(&b->fz[i], Narrow(view[2]));
        __builtin_memcpy(&b->screen_decided[i], &decided, sizeof decided);
        all &= decided;
    }
    if (!AllLanes(all)) [[unlikely]] {
        const std::size_t count = Undecided(b->screen_decided, b, n);
        RecomputeScreens(setup, b, count, sx, sy);
        if (stats != nullptr) stats->screen_fallbacks += count;
    }
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        StorePoints(points + i, Load(&b->fx[i]), Load(&b->fy[i]), Load(&b->fz[i]));
    }
}

// Whole blocks in place; the last, shorter one through a copy padded with
// zeros.
template <typename Whole>
void ByBlocks(Vector* points, float* sx, float* sy, std::size_t count, Whole whole) {
    std::size_t at = 0;
    for (; count - at >= kBlock; at += kBlock) {
        whole(points + at, sx == nullptr ? nullptr : sx + at, sy == nullptr ? nullptr : sy + at, kBlock);
    }
    const std::size_t n = count - at;
    if (n == 0) return;
    Vector tail[kBlock] = {};
    float tail_sx[kBlock], tail_sy[kBlock];
    __builtin_memcpy(tail, points + at, n * sizeof(Vector));
    whole(tail, tail_sx, tail_sy, n);
    __builtin_memcpy(points + at, tail, n * sizeof(Vector));
    if (sx != nullptr) {
        __builtin_memcpy(sx + at, tail_sx, n * sizeof(float));
        __builtin_memcpy(sy + at, tail_sy, n * sizeof(float));
    }
}

void TransformAll(const Setup& setup, Vector* points, std::size_t count, BatchStats* stats) {
    const Constants c(setup);
    Block block;
    ByBlocks(points, nullptr, nullptr, count, [&](Vector* p, float*, float*, std::size_t n) {
        TransformBlock(setup, c, p, n, &block, stats);
        WriteViews(&block, p);
    });
}

void ProjectAll(const Setup& setup, Vector* points, float* sx, float* sy, std::size_t count, BatchStats* stats) {
    const Constants c(setup);
    Block block;
    ByBlocks(points, sx, sy, count, [&](Vector* p, float* bsx, float* bsy, std::size_t n) {
        TransformBlock(setup, c, p, n, &block, stats);
        ScreenBlock(setup, c, n, &block, p, bsx, bsy, stats);
    });
}

}  // namespace

extern const Kernel VIEWING_KERNEL = {&TransformAll, &ProjectAll};

}  // namespace viewing::batch
