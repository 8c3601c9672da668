#pragma once
// The vector kernel, written once over the lane count; included by one
// translation unit per instruction set, which defines VIEWING_LANES (the
// doubles in a register) and VIEWING_KERNEL (the Kernel it defines), and is
// compiled with that set's flags. Everything here has internal linkage and
// calls nothing from a header that is not a builtin, so no code built with
// these flags can stand in for a function that the rest of the library
// calls.
//
// Lanes are GCC/Clang vector extensions: the compiler maps them to SSE2,
// AVX2, AVX-512 or NEON registers according to the flags. No operation is
// fused (-ffp-contract=off); the error bound is proved in batch_kernel.hpp.

#include <cstddef>
#include <cstdint>

#include "viewing/batch_kernel.hpp"
#include "viewing/formulas.hpp"

#ifndef VIEWING_LANES
#error "define VIEWING_LANES and VIEWING_KERNEL before including batch_lanes.hpp"
#endif

namespace viewing::batch {
namespace {

constexpr int kLanes = VIEWING_LANES;
static_assert(kBlock % kLanes == 0);

typedef double Doubles __attribute__((vector_size(8 * kLanes)));
typedef std::int64_t Longs __attribute__((vector_size(8 * kLanes)));
typedef float Floats __attribute__((vector_size(4 * kLanes)));
typedef std::int32_t Ints __attribute__((vector_size(4 * kLanes)));

Doubles Splat(double d) { return Doubles{} + d; }

Doubles Widen(const float* f) {
    Floats v;
    __builtin_memcpy(&v, f, sizeof v);
    return __builtin_convertvector(v, Doubles);
}

void Store(float* f, Floats v) { __builtin_memcpy(f, &v, sizeof v); }

Doubles Abs(Doubles v) { return (Doubles)((Longs)v & (Longs{} + INT64_MAX)); }

Doubles Max(Doubles a, Doubles b) {
    const Longs a_larger = (Longs)(a > b);
    return (Doubles)((a_larger & (Longs)a) | (~a_larger & (Longs)b));
}

// The arithmetic the formulas are instantiated for: a register of doubles,
// each operation one rounding to double in every lane. A type of this file's
// own, so that no instantiation is shared with another instruction set.
struct Lanes {
    Doubles v;
};
Lanes operator+(Lanes a, Lanes b) { return {a.v + b.v}; }
Lanes operator-(Lanes a, Lanes b) { return {a.v - b.v}; }
Lanes operator*(Lanes a, Lanes b) { return {a.v * b.v}; }

// The divisor of both screen coordinates, as one reciprocal.
struct Reciprocal {
    Doubles r;
};
Lanes operator/(Lanes dividend, Reciprocal z) { return {dividend.v * z.r}; }

// Stores the float of every real within bound / 2 of v where they all round
// to one; gives the lanes where they do not (all ones there).
Ints Decide(Doubles v, Doubles bound, float* out) {
    const Floats lo = __builtin_convertvector(v - bound, Floats);
    const Floats hi = __builtin_convertvector(v + bound, Floats);
    Store(out, lo);
    return ~((Ints)(lo == hi) & (Ints)((Ints)lo == (Ints)hi));
}

bool AnyLane(Ints v) {
    std::int32_t any = 0;
    for (int i = 0; i < kLanes; ++i) any |= v[i];
    return any != 0;
}

// Gathers the undecided points of the first n into block->lanes.
std::size_t Undecided(Block* block, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (block->undecided[i] != 0) block->lanes[count++] = static_cast<std::uint32_t>(i);
    }
    return count;
}

struct Constants {
    Lanes m[12];
    Lanes kx, ky, hw, hh;
    Doubles row_bound[3], shift_bound[3];
    Doubles screen_bound, hw_bound, hh_bound;
    explicit Constants(const Setup& s) {
        for (int i = 0; i < 12; ++i) m[i] = {Splat(s.m[i])};
        for (int r = 0; r < 3; ++r) {
            row_bound[r] = Splat(s.row_bound[r]);
            shift_bound[r] = Splat(s.shift_bound[r]);
        }
        kx = {Splat(s.kx)};
        ky = {Splat(s.ky)};
        hw = {Splat(s.hw)};
        hh = {Splat(s.hh)};
        screen_bound = Splat(s.screen_bound);
        hw_bound = Splat(s.hw_bound);
        hh_bound = Splat(s.hh_bound);
    }
};

// The first pass: n points into the block's view coordinates, decided or
// recomputed. Lanes past n are zeros, decided and left unused.
void TransformBlock(const Setup& setup, const Constants& c, const Vector* points, std::size_t n, Block* b,
                    BatchStats* stats) {
    const std::size_t padded = (n + kLanes - 1) / kLanes * kLanes;
    for (std::size_t i = 0; i < n; ++i) {
        b->x[i] = points[i].x;
        b->y[i] = points[i].y;
        b->z[i] = points[i].z;
    }
    for (std::size_t i = n; i < padded; ++i) b->x[i] = b->y[i] = b->z[i] = 0;
    Ints any = Ints{};
    float* const out[3] = {b->vx, b->vy, b->vz};
    for (std::size_t i = 0; i < padded; i += kLanes) {
        const Lanes x{Widen(&b->x[i])}, y{Widen(&b->y[i])}, z{Widen(&b->z[i])};
        const Doubles largest = Max(Max(Abs(x.v), Abs(y.v)), Abs(z.v));
        Ints undecided = Ints{};
        for (int r = 0; r < 3; ++r) {
            const Lanes v = formulas::Row(x, y, z, c.m[3 * r], c.m[3 * r + 1], c.m[3 * r + 2], c.m[9 + r]);
            undecided |= Decide(v.v, largest * c.row_bound[r] + c.shift_bound[r], &out[r][i]);
        }
        __builtin_memcpy(&b->undecided[i], &undecided, sizeof undecided);
        any |= undecided;
    }
    if (AnyLane(any)) [[unlikely]] {
        const std::size_t count = Undecided(b, n);
        if (count != 0) {
            RecomputeViews(setup, b, count);
            if (stats != nullptr) stats->view_fallbacks += count;
        }
    }
}

void WriteViews(const Block* b, Vector* points, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) points[i] = {b->vx[i], b->vy[i], b->vz[i]};
}

// The second pass: the screen of the block's view coordinates into sx, sy.
void ScreenBlock(const Setup& setup, const Constants& c, std::size_t n, Block* b, float* sx, float* sy,
                 BatchStats* stats) {
    const std::size_t padded = (n + kLanes - 1) / kLanes * kLanes;
    float* const to_x = n == kBlock ? sx : b->sx;
    float* const to_y = n == kBlock ? sy : b->sy;
    Ints any = Ints{};
    for (std::size_t i = 0; i < padded; i += kLanes) {
        const Lanes x{Widen(&b->vx[i])}, y{Widen(&b->vy[i])};
        const Reciprocal z{1.0 / Widen(&b->vz[i])};
        const Doubles px = formulas::ScreenX(c.kx, x, z, c.hw).v;
        const Doubles py = formulas::ScreenY(c.hh, c.ky, y, z).v;
        Ints undecided = Decide(px, Abs(px) * c.screen_bound + c.hw_bound, &to_x[i]);
        undecided |= Decide(py, Abs(py) * c.screen_bound + c.hh_bound, &to_y[i]);
        __builtin_memcpy(&b->undecided[i], &undecided, sizeof undecided);
        any |= undecided;
    }
    if (AnyLane(any)) [[unlikely]] {
        const std::size_t count = Undecided(b, n);
        if (count != 0) {
            RecomputeScreens(setup, b, count, to_x, to_y);
            if (stats != nullptr) stats->screen_fallbacks += count;
        }
    }
    if (n != kBlock) {
        __builtin_memcpy(sx, b->sx, n * sizeof(float));
        __builtin_memcpy(sy, b->sy, n * sizeof(float));
    }
}

void TransformAll(const Setup& setup, Vector* points, std::size_t count, BatchStats* stats) {
    const Constants c(setup);
    Block block;
    for (std::size_t at = 0; at < count; at += kBlock) {
        const std::size_t n = count - at < kBlock ? count - at : kBlock;
        TransformBlock(setup, c, points + at, n, &block, stats);
        WriteViews(&block, points + at, n);
    }
}

void ProjectAll(const Setup& setup, Vector* points, float* sx, float* sy, std::size_t count, BatchStats* stats) {
    const Constants c(setup);
    Block block;
    for (std::size_t at = 0; at < count; at += kBlock) {
        const std::size_t n = count - at < kBlock ? count - at : kBlock;
        TransformBlock(setup, c, points + at, n, &block, stats);
        WriteViews(&block, points + at, n);
        ScreenBlock(setup, c, n, &block, sx + at, sy + at, stats);
    }
}

}  // namespace

extern const Kernel VIEWING_KERNEL = {&TransformAll, &ProjectAll};

}  // namespace viewing::batch
