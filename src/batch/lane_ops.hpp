#pragma once
// The lane operations the vector kernel is written against: the one place
// that knows the instruction set. Included by the kernel (kernel_body.hpp)
// in one translation unit per instruction set, which defines VIEWING_LANES
// (the doubles in a register) and is compiled with that set's flags.
// Everything here has internal linkage and calls nothing from a header but
// builtins and intrinsics (which are never emitted out of line), so no code
// built with these flags can stand in for a function that the rest of the
// library calls.
//
// Lanes are GCC/Clang vector extensions: the compiler maps them to SSE2,
// AVX2, AVX-512, NEON or WebAssembly SIMD registers according to the flags; an intrinsic
// stands in only where the compiler would not find the one instruction.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#if defined(__aarch64__)
#include <arm_neon.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "viewing/vector.hpp"

#ifndef VIEWING_LANES
#error "define VIEWING_LANES before including lane_ops.hpp"
#endif

namespace viewing::batch {
namespace {

constexpr int kLanes = VIEWING_LANES;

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

// a b + c rounded once; where the instruction set has no fused operation,
// rounded twice.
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

Doubles Abs(Doubles v) { return (Doubles)((Longs)v & (Longs{} + INT64_MAX)); }

// kLanes consecutive elements, any alignment.
template <typename Lanes, typename Element>
void Store(Element* to, Lanes v) {
    static_assert(sizeof v == kLanes * sizeof *to);
    __builtin_memcpy(to, &v, sizeof v);
}
Floats Load(const float* f) {
    Floats v;
    __builtin_memcpy(&v, f, sizeof v);
    return v;
}

[[maybe_unused]] Doubles Load(const double* d) {
    Doubles v;
    __builtin_memcpy(&v, d, sizeof v);
    return v;
}

// The lanes of v kept as they stand, in WebAssembly. Where a shuffle or a
// conversion after uses only some of a shuffle's lanes, LLVM marks the rest
// undefined and writes them as byte 0, which V8 does not take for a lane
// shuffle: it builds a byte shuffle's masks in place, about a dozen
// instructions where a lane shuffle takes one to three. Elsewhere nothing.
template <typename V>
V KeptLanes(V v) {
#if defined(__wasm_simd128__)
    __asm__("" : "+r"(v));
#endif
    return v;
}

// One instruction where GCC would widen each half and join them.
[[maybe_unused]] Doubles Widen(Floats f) {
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
// kLanes floats from memory, widened. WebAssembly loads each half alone and
// promotes it: the high half moved down in a register costs V8 a byte
// shuffle (see KeptLanes).
Doubles WidenLoad(const float* f) {
#if defined(__wasm_simd128__) && VIEWING_LANES == 4
    typedef double Pair __attribute__((vector_size(16)));
    const Pair low = (Pair)wasm_f64x2_promote_low_f32x4(wasm_v128_load64_zero(f));
    const Pair high = (Pair)wasm_f64x2_promote_low_f32x4(wasm_v128_load64_zero(f + 2));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
#else
    return Widen(Load(f));
#endif
}

// Each lane rounded to float, to nearest (exact where it holds a float).
Floats Narrow(Doubles d) {
#if defined(__wasm_simd128__) && VIEWING_LANES == 4
    // Two demotions and a join, where the compiler would round each lane
    // apart (an extraction, a scalar demotion and an insertion each).
    const v128_t low = wasm_f32x4_demote_f64x2_zero((v128_t)__builtin_shufflevector(d, d, 0, 1));
    const v128_t high = wasm_f32x4_demote_f64x2_zero((v128_t)__builtin_shufflevector(d, d, 2, 3));
    return (Floats)wasm_i64x2_shuffle(low, high, 0, 2);
#else
    return __builtin_convertvector(d, Floats);
#endif
}

// The N x, y and z of N points from the three registers a, b, c of their
// 3N coordinates, x y z x y z ..., floats or doubles: in two two-source
// permutations each, the first from a and b, the second taking what is left
// from c.
template <int J, typename V, int... K>
V Coordinate(V a, V b, V c, std::integer_sequence<int, K...>) {
    const V ab = __builtin_shufflevector(a, b, (3 * K + J < 2 * kLanes ? 3 * K + J : K)...);
    return __builtin_shufflevector(ab, c, (3 * K + J < 2 * kLanes ? K : 3 * K + J - kLanes)...);
}
constexpr auto kLaneIndex = std::make_integer_sequence<int, kLanes>{};

template <typename V>
void Apart(V a, V b, V c, V* x, V* y, V* z) {
#if VIEWING_LANES == 4
    // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3: each coordinate's
    // four lie in four different lanes, so two blends and a permutation
    // gather them (AVX2 has no two-source permutation across its halves).
    const V bx = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 1, 6, 3), c, 0, 5, 2, 3);
    const V by = __builtin_shufflevector(__builtin_shufflevector(b, a, 0, 5, 2, 3), c, 0, 1, 6, 3);
    const V bz = __builtin_shufflevector(__builtin_shufflevector(c, b, 0, 5, 2, 3), a, 0, 1, 6, 3);
    *x = __builtin_shufflevector(bx, bx, 0, 3, 2, 1);
    *y = __builtin_shufflevector(by, by, 1, 0, 3, 2);
    *z = __builtin_shufflevector(bz, bz, 2, 1, 0, 3);
#else
    *x = Coordinate<0>(a, b, c, kLaneIndex);
    *y = Coordinate<1>(a, b, c, kLaneIndex);
    *z = Coordinate<2>(a, b, c, kLaneIndex);
#endif
}

// kLanes points' coordinates apart, as floats, or as doubles widened as they
// are loaded (the conversion takes its operand from memory) and taken apart
// in the registers of doubles. (A template: a kernel that takes only one
// form leaves the other unused.)
template <typename V>
void LoadPoints(const Vector* points, V* x, V* y, V* z) {
    const float* const f = reinterpret_cast<const float*>(points);
    if constexpr (std::is_same_v<V, Floats>) {
        Apart(Load(f), Load(f + kLanes), Load(f + 2 * kLanes), x, y, z);
    } else {
        Apart(WidenLoad(f), WidenLoad(f + kLanes), WidenLoad(f + 2 * kLanes), x, y, z);
    }
}

template <int... K>
TwoFloats Join(Floats a, Floats b, std::integer_sequence<int, K...>) {
    return __builtin_shufflevector(a, b, K..., (kLanes + K)...);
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
    // The permutations and blends of the load, undone.
    const Floats px = Settled(__builtin_shufflevector(x, x, 0, 3, 2, 1));
    const Floats py = Settled(__builtin_shufflevector(y, y, 1, 0, 3, 2));
    const Floats pz = Settled(__builtin_shufflevector(z, z, 2, 1, 0, 3));
    const Floats a = __builtin_shufflevector(KeptLanes(__builtin_shufflevector(px, py, 0, 5, 2, 3)), pz, 0, 1, 6, 3);
    const Floats b = __builtin_shufflevector(KeptLanes(__builtin_shufflevector(py, pz, 0, 5, 2, 3)), px, 0, 1, 6, 3);
    const Floats c = __builtin_shufflevector(KeptLanes(__builtin_shufflevector(pz, px, 0, 5, 2, 3)), py, 0, 1, 6, 3);
#else
    const TwoFloats xy = Join(x, y, kLaneIndex), zz = Join(z, z, kLaneIndex);
    const Floats a = Chunk<0>(xy, zz, kLaneIndex), b = Chunk<1>(xy, zz, kLaneIndex), c = Chunk<2>(xy, zz, kLaneIndex);
#endif
    float* const out = reinterpret_cast<float*>(points);
    __builtin_memcpy(out, &a, sizeof a);
    __builtin_memcpy(out + kLanes, &b, sizeof b);
    __builtin_memcpy(out + 2 * kLanes, &c, sizeof c);
}

// The lanes where a comparison holds: a mask register where the instruction
// set has them (AVX-512), elsewhere all ones or all zeros in each lane. Masks
// combine with &.
#if defined(__AVX512F__) && VIEWING_LANES == 8
typedef __mmask8 DoubleMask;  // of Doubles
typedef __mmask8 FloatMask;   // of Floats
#else
typedef Longs DoubleMask;
typedef Ints FloatMask;
#endif

// Where a < b; ordered, so never where either is NaN.
[[maybe_unused]] DoubleMask Less(Doubles a, Doubles b) {
#if defined(__AVX512F__) && VIEWING_LANES == 8
    return _mm512_cmp_pd_mask((__m512d)a, (__m512d)b, _CMP_LT_OQ);
#else
    return (Longs)(a < b);
#endif
}

// Where a and b are equal. SSE2 has no 64-bit comparison, and GCC would
// compare lane by lane in general registers.
[[maybe_unused]] DoubleMask Equal(ULongs a, ULongs b) {
#if defined(__AVX512F__) && VIEWING_LANES == 8
    return _mm512_cmpeq_epu64_mask((__m512i)a, (__m512i)b);
#elif defined(__SSE2__) && !defined(__SSE4_1__) && VIEWING_LANES == 2
    const __m128i halves = _mm_cmpeq_epi32((__m128i)a, (__m128i)b);
    return (Longs)_mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
#else
    return (Longs)(a == b);
#endif
}

// Where the floats a and b compare equal; ordered, so never where either is
// NaN (and -0 equals +0).
FloatMask EqualFloats(Floats a, Floats b) {
#if defined(__AVX512F__) && VIEWING_LANES == 8
    return _mm256_cmp_ps_mask((__m256)a, (__m256)b, _CMP_EQ_OQ);
#elif defined(__clang__) && defined(__SSE2__) && VIEWING_LANES == 1
    // The compare's own mask: Clang's scalar comparison takes the equal and
    // unordered flags apart and joins them, four instructions for the one
    // (GCC's is one compare, and it would move these operands through the
    // integer registers).
    return Ints{_mm_cvtsi128_si32(_mm_castps_si128(_mm_cmpeq_ss(_mm_set_ss(a[0]), _mm_set_ss(b[0]))))};
#else
    return (Ints)(a == b);
#endif
}

// A mask as bits, lane i in bit i.
template <typename Mask>
unsigned LaneBits(Mask m) {
    if constexpr (sizeof(Mask) == 1) {
        return m;  // a mask register
    } else {
#if defined(__AVX__)
        if constexpr (sizeof(Mask) == 32 && sizeof(m[0]) == 8) {
            // Opaque, or Clang takes the mask apart and packs its halves
            // (three instructions for the one).
            __asm__("" : "+x"(m));
            return _mm256_movemask_pd((__m256d)m);
        }
        if constexpr (sizeof(Mask) == 16 && sizeof(m[0]) == 4) return _mm_movemask_ps((__m128)m);
#endif
#if defined(__SSE2__)
        if constexpr (sizeof(Mask) == 16 && sizeof(m[0]) == 8) return _mm_movemask_pd((__m128d)m);
#endif
#if defined(__wasm_simd128__)
        if constexpr (sizeof(Mask) == 16 && sizeof(m[0]) == 4) return wasm_i32x4_bitmask((v128_t)m);
#endif
        unsigned bits = 0;
        for (int i = 0; i < kLanes; ++i) bits |= unsigned(m[i] & 1) << i;
        return bits;
    }
}

// The bits of a mask with every lane set.
constexpr unsigned kAllLanes = (1u << kLanes) - 1;

// a in the lanes of m, b in the others.
[[maybe_unused]] Doubles Select(DoubleMask m, Doubles a, Doubles b) {
#if defined(__AVX512F__) && VIEWING_LANES == 8
    return (Doubles)_mm512_mask_blend_pd(m, (__m512d)b, (__m512d)a);
#else
    return m != 0 ? a : b;  // (as below)
#endif
}
[[maybe_unused]] Floats Select(FloatMask m, Floats a, Floats b) {
#if defined(__AVX512F__) && VIEWING_LANES == 8
    return (Floats)_mm256_mask_blend_ps(m, (__m256)b, (__m256)a);
#else
    // A select on the lanes that are not zero, not a blend of bits: GCC's
    // comparisons of one-lane vectors on aarch64 can leave 1 for true.
    return m != 0 ? a : b;
#endif
}

}  // namespace
}  // namespace viewing::batch
