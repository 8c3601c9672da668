#pragma once
// The vector kernel, written once against the lane operations; included by
// one translation unit per instruction set, which defines VIEWING_LANES (the
// doubles in a register) and VIEWING_KERNEL (the Kernel it defines), and is
// compiled with that set's flags. Like the lane operations, everything here
// has internal linkage.
//
// Nothing is fused by the compiler (-ffp-contract=off): the fused operations
// written here are the ones the error bound allows for (bound.hpp), which
// holds for their unfused form too.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "batch/block.hpp"
#include "batch/bound.hpp"
#include "batch/lane_ops.hpp"
#include "viewing/vector.hpp"

#ifndef VIEWING_KERNEL
#error "define VIEWING_LANES and VIEWING_KERNEL before including kernel_body.hpp"
#endif

namespace viewing::batch {
namespace {

static_assert(kBlock % kLanes == 0);

struct Constants {
    Doubles m[12];
    Doubles kx, ky, hw, hh;
    Doubles row_bound, shift_bound;
    Doubles screen_bound, hw_bound, hh_bound;
    Doubles largest_size;
    explicit Constants(const Setup& s) {
        for (int i = 0; i < 12; ++i) m[i] = Splat(s.m[i]);
        row_bound = Splat(s.row_bound);
        shift_bound = Splat(s.shift_bound);
        kx = Splat(s.kx);
        ky = Splat(s.ky);
        hw = Splat(s.hw);
        hh = Splat(s.hh);
        screen_bound = Splat(s.screen_bound);
        hw_bound = Splat(s.hw_bound);
        hh_bound = Splat(s.hh_bound);
        largest_size = Splat(s.largest_size);
    }
};

// For a v within bound / 2 of the model's X (step 7): all ones in the lanes
// where v - bound and v + bound lie in one float's cell, which X then rounds
// to (step 8), that float in *rounded (as a double). The caller keeps out
// the cells that are not a normal float's.
Longs Decide(Doubles v, Doubles bound, Doubles* rounded) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 28;
    constexpr std::uint64_t kCell = ~((std::uint64_t{1} << 29) - 1);
    const ULongs lo = (((ULongs)(v - bound)) + kHalf) & kCell;
    const ULongs hi = (((ULongs)(v + bound)) + kHalf) & kCell;
    *rounded = (Doubles)lo;
    return Equal(lo, hi);
}

// For a v within bound / 2 of the model's X (step 7): all ones in the lanes
// where v - bound and v + bound round to equal floats, which X then rounds
// to (step 9), the lower in *rounded. An ordered comparison, so that NaN
// never passes.
Ints DecideFloat(Doubles v, Doubles bound, Floats* rounded) {
    *rounded = Narrow(v - bound);
    return (Ints)(*rounded == Narrow(v + bound));
}

// The view coordinates of kLanes points, rounded to float (held in doubles)
// where decided. Each row is x m0 + (y m1 + (z m2 + m9)), three roundings
// of double from the shift up, within b = c (S R + M) of the model's row
// (steps 1-4) for the size S; the bound B = 2b is one fused operation more.
// Points whose size is not below the largest stay undecided (step 8).
Longs ViewLanes(const Constants& c, const float* px, const float* py, const float* pz, Doubles view[3]) {
    const Doubles x = Widen(Load(px)), y = Widen(Load(py)), z = Widen(Load(pz));
    // At least the largest magnitude; NaN or infinite where a coordinate is.
    const Doubles size = (Abs(x) + Abs(y)) + Abs(z);
    Longs decided = (Longs)(size < c.largest_size);
    const Doubles bound = FusedMultiplyAdd(size, c.row_bound, c.shift_bound);
    for (int r = 0; r < 3; ++r) {
        const Doubles* m = &c.m[3 * r];
        const Doubles v = FusedMultiplyAdd(x, m[0], FusedMultiplyAdd(y, m[1], FusedMultiplyAdd(z, m[2], c.m[9 + r])));
        decided &= Decide(v, bound, &view[r]);
    }
    return decided;
}

// The screen of kLanes view points, rounded to float where decided. With
// r = 1 / z, each coordinate's quotient and half are one fused operation on
// the exact product: s = (kx x) r + hw and s = -(ky y) r + hh, each within
// b = c (|s| + 2H) of the model's (steps 5-6); the bound B = 2b is one fused
// operation more.
Ints ScreenLanes(const Constants& c, const Doubles view[3], Floats* sx, Floats* sy) {
    const Doubles r = 1.0 / view[2];
    const Doubles px = FusedMultiplyAdd(c.kx * view[0], r, c.hw);
    const Doubles py = FusedMultiplyAdd(-(c.ky * view[1]), r, c.hh);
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
        Store(&b->vx[i], view[0]);
        Store(&b->vy[i], view[1]);
        Store(&b->vz[i], view[2]);
        Store(&b->view_decided[i], decided);
        all &= decided;
    }
    if (!AllLanes(all)) [[unlikely]] {
        const std::size_t count = Undecided(b->view_decided, b, n);
        RecomputeViews(setup, points, b, count);
        if (stats != nullptr) stats->view_fallbacks += count;
    }
}

// The second pass, once the views are final: each view's screen into sx,
// sy.
void ScreenBlock(const Setup& setup, const Constants& c, std::size_t n, Block* b, float* sx, float* sy,
                 BatchStats* stats) {
    Ints all = ~Ints{};
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        const Doubles view[3] = {LoadDoubles(&b->vx[i]), LoadDoubles(&b->vy[i]), LoadDoubles(&b->vz[i])};
        Floats x, y;
        const Ints decided = ScreenLanes(c, view, &x, &y);
        Store(&sx[i], x);
        Store(&sy[i], y);
        Store(&b->screen_decided[i], decided);
        all &= decided;
    }
    if (!AllLanes(all)) [[unlikely]] {
        const std::size_t count = Undecided(b->screen_decided, b, n);
        RecomputeScreens(setup, b, count, sx, sy);
        if (stats != nullptr) stats->screen_fallbacks += count;
    }
}

// The last pass: the block's views into the points.
void WriteViews(const Block* b, Vector* points) {
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        StorePoints(points + i, Narrow(LoadDoubles(&b->vx[i])), Narrow(LoadDoubles(&b->vy[i])),
                    Narrow(LoadDoubles(&b->vz[i])));
    }
}

// Whole blocks in place; the last, shorter one through a copy padded with
// zeros (copied back where the points are written).
template <typename Point, typename Whole>
void ByBlocks(Point* points, float* sx, float* sy, std::size_t count, Whole whole) {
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
    if constexpr (!std::is_const_v<Point>) __builtin_memcpy(points + at, tail, n * sizeof(Vector));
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
        ScreenBlock(setup, c, n, &block, bsx, bsy, stats);
        WriteViews(&block, p);
    });
}

// ProjectAll without the last pass: the views stay in the block.
void ScreenAll(const Setup& setup, const Vector* points, float* sx, float* sy, std::size_t count, BatchStats* stats) {
    const Constants c(setup);
    Block block;
    ByBlocks(points, sx, sy, count, [&](const Vector* p, float* bsx, float* bsy, std::size_t n) {
        TransformBlock(setup, c, p, n, &block, stats);
        ScreenBlock(setup, c, n, &block, bsx, bsy, stats);
    });
}

}  // namespace

extern const Kernel VIEWING_KERNEL = {&TransformAll, &ProjectAll, &ScreenAll};

}  // namespace viewing::batch
