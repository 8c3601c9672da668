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
#include "batch/exact.hpp"
#include "batch/lane_ops.hpp"
#include "viewing/vector.hpp"

#ifndef VIEWING_KERNEL
#error "define VIEWING_LANES and VIEWING_KERNEL before including kernel_body.hpp"
#endif

namespace viewing::batch {
namespace {

static_assert(kBlock % kLanes == 0);

// Where the points' coordinates are taken apart as floats in a loop of their
// own, into the block, before the arithmetic (measured faster on the wide
// x86 paths); elsewhere, WebAssembly's four lanes too, they are widened and
// taken apart in the arithmetic's loop.
#if defined(__wasm__)
constexpr bool kApartFirst = false;
#else
constexpr bool kApartFirst = kLanes >= 4;
#endif

// Where the views are decided by the cells of their bits and held in the
// block as doubles (bound.hpp, step 8a), not decided by rounding both ends
// of the bound to float and held as floats (step 8): measured faster on the
// wide x86 paths, where the floats' conversions would be the busiest unit,
// and with Clang on x86's one-lane path (bench/README.md).
#if defined(__AVX2__) || (defined(__clang__) && defined(__SSE2__) && VIEWING_LANES == 1)
constexpr bool kCellViews = true;
#else
constexpr bool kCellViews = false;
#endif
// Where the screen's pass loads the views as doubles, widening floats as
// they are loaded, and loads them again as floats only to write them into
// the points, not once for both: in WebAssembly, where V8 widens a
// register's high half through a byte shuffle and spills the floats held
// across the arithmetic (bench/README.md).
#if defined(__wasm__)
constexpr bool kViewsLoadedTwice = true;
#else
constexpr bool kViewsLoadedTwice = false;
#endif
using View = std::conditional_t<kCellViews, Doubles, Floats>;
using ViewMask = std::conditional_t<kCellViews, DoubleMask, FloatMask>;

// Row r (x, y or z) of the block's views, as the kernel holds them.
template <bool kCells = kCellViews, typename B>
auto* Views(B* b, int r) {
    if constexpr (kCells) {
        return r == 0 ? b->wx : r == 1 ? b->wy : b->wz;
    } else {
        return r == 0 ? b->vx : r == 1 ? b->vy : b->vz;
    }
}

// A view as doubles and as floats, whichever the kernel holds (its floats
// are exact as doubles, and its doubles are floats); as doubles also
// straight from the block.
template <typename V>
Doubles AsDoubles(V v) {
    if constexpr (std::is_same_v<V, Doubles>) {
        return v;
    } else {
        return Widen(v);
    }
}
[[maybe_unused]] Doubles LoadDoubles(const double* d) { return Load(d); }
[[maybe_unused]] Doubles LoadDoubles(const float* f) { return WidenLoad(f); }
template <typename V>
Floats AsFloats(V v) {
    if constexpr (std::is_same_v<V, Doubles>) {
        return Narrow(v);
    } else {
        return v;
    }
}
// Row r of group i's views as floats, for the points.
Floats ViewFloats(const Block* b, int r, std::size_t i) { return AsFloats(Load(&Views(b, r)[i])); }

// The views the model's arithmetic wrote as floats for the points
// block->lanes[0, count), into the doubles; and the other way, for the
// screens it is to recompute.
void FloatsToDoubles(Block* b, std::size_t count) {
    if constexpr (kCellViews) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t i = b->lanes[k];
            b->wx[i] = b->vx[i];
            b->wy[i] = b->vy[i];
            b->wz[i] = b->vz[i];
        }
    }
}
void DoublesToFloats(Block* b, std::size_t count) {
    if constexpr (kCellViews) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t i = b->lanes[k];
            b->vx[i] = static_cast<float>(b->wx[i]);
            b->vy[i] = static_cast<float>(b->wy[i]);
            b->vz[i] = static_cast<float>(b->wz[i]);
        }
    }
}

// Group i's coordinates as doubles.
void GroupPoints(const Vector* points, const Block* b, std::size_t i, Doubles* x, Doubles* y, Doubles* z) {
    if constexpr (kApartFirst) {
        *x = WidenLoad(&b->fx[i]);
        *y = WidenLoad(&b->fy[i]);
        *z = WidenLoad(&b->fz[i]);
    } else {
        LoadPoints(points + i, x, y, z);
    }
}

struct Constants {
    Doubles m[12];
    Doubles kx, minus_ky, hw, hh;
    Doubles row_bound[3], shift_bound[3];
    Doubles refined_row_bound[3], refined_shift_bound[3], refined_view_bound;
    Doubles screen_bound, hw_bound, hh_bound;
    Doubles largest_size;
    explicit Constants(const Setup& s) {
        for (int i = 0; i < 12; ++i) m[i] = Splat(s.m[i]);
        for (int r = 0; r < 3; ++r) {
            row_bound[r] = Splat(s.row_bound[r]);
            shift_bound[r] = Splat(s.shift_bound[r]);
            refined_row_bound[r] = Splat(s.refined_row_bound[r]);
            refined_shift_bound[r] = Splat(s.refined_shift_bound[r]);
        }
        refined_view_bound = Splat(2 * kRefinedBoundPerView);
        kx = Splat(s.kx);
        minus_ky = Splat(-double(s.ky));
        hw = Splat(s.hw);
        hh = Splat(s.hh);
        screen_bound = Splat(s.screen_bound);
        hw_bound = Splat(s.hw_bound);
        hh_bound = Splat(s.hh_bound);
        largest_size = Splat(s.largest_size);
    }
};

// For a v within bound / 2 of the model's X (steps 7, 11): the lanes where
// v - bound and v + bound round to equal floats, which X then rounds to
// (steps 8, 9), the lower in *rounded. An ordered comparison, so that NaN
// never passes.
FloatMask Decide(Doubles v, Doubles bound, Floats* rounded) {
    *rounded = Narrow(v - bound);
    return EqualFloats(*rounded, Narrow(v + bound));
}

// The same by the cells of the bits of v - bound and v + bound (step 8a),
// the float as a double in *rounded; only for a size below the setup's
// largest, which ViewLanes and RefinedViewLanes require.
[[maybe_unused]] DoubleMask Decide(Doubles v, Doubles bound, Doubles* rounded) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 28;
    constexpr std::uint64_t kCell = ~((std::uint64_t{1} << 29) - 1);
    const ULongs lo = (((ULongs)(v - bound)) + kHalf) & kCell;
    const ULongs hi = (((ULongs)(v + bound)) + kHalf) & kCell;
    *rounded = (Doubles)lo;
    return Equal(lo, hi);
}

// The lanes a decision may take before any row: for the cells, those whose
// size they allow (step 8a), an ordered comparison, so that no infinite or
// NaN coordinate passes; for the floats, every lane.
template <typename Mask = ViewMask>
Mask Allowed(const Constants& c, Doubles size) {
    if constexpr (kCellViews) {
        return Less(size, c.largest_size);
    } else {
        (void)c;
        (void)size;
        return static_cast<Mask>(~Mask{});
    }
}

// S = (|x| + |y|) + |z|: at least the largest magnitude, at most two
// roundings below the sum (step 4); NaN or infinite where a coordinate is,
// which makes the bound so too (step 8).
Doubles Size(Doubles x, Doubles y, Doubles z) { return (Abs(x) + Abs(y)) + Abs(z); }

// The view coordinates of kLanes points, rounded to float where decided.
// Each row is x m0 + (y m1 + (z m2 + m9)), three roundings of double from
// the shift up, within b = c (S G + M) of the model's row (steps 1-4) for
// the size S; the bound B = 2b is one fused operation more, for each row
// or, where kShared, for all three (step 4a).
template <bool kShared>
ViewMask ViewLanes(const Constants& c, Doubles x, Doubles y, Doubles z, View view[3]) {
    const Doubles size = Size(x, y, z);
    ViewMask decided = Allowed(c, size);
    const Doubles shared = FusedMultiplyAdd(size, c.row_bound[0], c.shift_bound[0]);
    for (int r = 0; r < 3; ++r) {
        const Doubles* m = &c.m[3 * r];
        const Doubles v = FusedMultiplyAdd(x, m[0], FusedMultiplyAdd(y, m[1], FusedMultiplyAdd(z, m[2], c.m[9 + r])));
        const Doubles bound = kShared || r == 0 ? shared : FusedMultiplyAdd(size, c.row_bound[r], c.shift_bound[r]);
        const ViewMask row = Decide(v, bound, &view[r]);
        decided = decided & row;
    }
    return decided;
}

// s = d(a + b) and *error = a + b - s exactly, |*error| <= 2^-53 |s|, for
// finite a and b whose sum does not overflow (step 10).
Doubles TwoSum(Doubles a, Doubles b, Doubles* error) {
    const Doubles s = a + b;
    const Doubles bb = s - a;
    *error = (a - (s - bb)) + (b - bb);
    return s;
}

// The view coordinates again, each row summed with its rounding errors kept:
// within 1.0005 2^-53 |v| + 2.0001 2^-64 T of the model's row (step 10), so
// within b = c_v |v| + c_t (S G + M) (step 11); B = 2b is two fused
// operations more.
ViewMask RefinedViewLanes(const Constants& c, Doubles x, Doubles y, Doubles z, View view[3]) {
    const Doubles size = Size(x, y, z);
    ViewMask decided = Allowed(c, size);
    for (int r = 0; r < 3; ++r) {
        const Doubles* m = &c.m[3 * r];
        Doubles e1, e2, e3;
        const Doubles s1 = TwoSum(z * m[2], c.m[9 + r], &e1);
        const Doubles s2 = TwoSum(y * m[1], s1, &e2);
        const Doubles s3 = TwoSum(x * m[0], s2, &e3);
        const Doubles v = s3 + ((e1 + e2) + e3);
        const Doubles bound = FusedMultiplyAdd(
            Abs(v), c.refined_view_bound, FusedMultiplyAdd(size, c.refined_row_bound[r], c.refined_shift_bound[r]));
        const ViewMask row = Decide(v, bound, &view[r]);
        decided = decided & row;
    }
    return decided;
}

// A second look at the groups of kLanes points in which ViewLanes left a lane
// open, with their bits in open: the views it decides into the block (where
// it decides, its float is the model's, as is the first look's), their bits
// cleared from open, which it returns. Out of line, so that the first look
// keeps the constants in registers.
[[gnu::noinline]] std::uint64_t Refine(const Constants& c, const Vector* points, Block* b, std::uint64_t open) {
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        if ((open >> i & kAllLanes) == 0) continue;
        Doubles x, y, z;
        GroupPoints(points, b, i, &x, &y, &z);
        View refined[3];
        const ViewMask again = RefinedViewLanes(c, x, y, z, refined);
        for (int r = 0; r < 3; ++r) Store(&Views(b, r)[i], Select(again, refined[r], Load(&Views(b, r)[i])));
        open &= ~(std::uint64_t{LaneBits(again)} << i);
    }
    return open;
}

// The screen of kLanes view points, rounded to float where decided. With
// r = 1 / z, each coordinate's quotient and half are one fused operation on
// the exact product: s = (kx x) r + hw and s = ((-ky) y) r + hh, each within
// b = c (|s| + 2H) of the model's (steps 5-6); the bound B = 2b is one fused
// operation more.
template <typename V>
FloatMask ScreenLanes(const Constants& c, V vx, V vy, V vz, Floats* sx, Floats* sy) {
    const Doubles r = 1.0 / AsDoubles(vz);
    const Doubles px = FusedMultiplyAdd(c.kx * AsDoubles(vx), r, c.hw);
    const Doubles py = FusedMultiplyAdd(c.minus_ky * AsDoubles(vy), r, c.hh);
    const Doubles bx = FusedMultiplyAdd(Abs(px), c.screen_bound, c.hw_bound);
    const Doubles by = FusedMultiplyAdd(Abs(py), c.screen_bound, c.hh_bound);
    return Decide(px, bx, sx) & Decide(py, by, sy);
}

static_assert(kBlock == 64, "a block's decisions are the bits of one 64-bit word");

// The bits of the first n points of a block.
std::uint64_t FirstPoints(std::size_t n) { return n >= kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The points whose bits are set in open into block->lanes, in order.
std::size_t Undecided(std::uint64_t open, Block* block) {
    std::size_t count = 0;
    for (; open != 0; open &= open - 1) block->lanes[count++] = static_cast<std::uint32_t>(__builtin_ctzll(open));
    return count;
}

// Blocks that the bound leaves mostly open (views that cancel to zero, a
// scene finer than its floats can hold) cost the vector work and then the
// model's: after one, the next kStraightBlocks blocks go straight to the
// model's arithmetic, and the one after them tries the bound again. Such a
// batch costs little more than the scalar path; any other, nothing.
constexpr unsigned kStraightBlocks = 15;
struct Pace {
    unsigned straight = 0;  // blocks still to take straight to the model
};

// The first pass: kBlock points into the block's view coordinates, decided
// or recomputed from the points, which it leaves as they are. Only the first
// n count (the others pad a short block).
template <bool kShared>
void TransformBlock(const Setup& setup, const Constants& c, const Vector* points, std::size_t n, Block* __restrict b,
                    Pace* pace, BatchStats* stats) {
    if (pace->straight != 0) {
        --pace->straight;
        for (std::size_t i = 0; i < n; ++i) b->lanes[i] = static_cast<std::uint32_t>(i);
        RecomputeViews(setup, points, b, n);
        FloatsToDoubles(b, n);
        if (stats != nullptr) stats->view_fallbacks += n;
        return;
    }
    if constexpr (kApartFirst) {
        for (std::size_t i = 0; i < kBlock; i += kLanes) {
            Floats fx, fy, fz;
            LoadPoints(points + i, &fx, &fy, &fz);
            Store(&b->fx[i], fx);
            Store(&b->fy[i], fy);
            Store(&b->fz[i], fz);
        }
    }
    std::uint64_t decided = 0;
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        Doubles x, y, z;
        GroupPoints(points, b, i, &x, &y, &z);
        View view[3];
        decided |= std::uint64_t{LaneBits(ViewLanes<kShared>(c, x, y, z, view))} << i;
        for (int r = 0; r < 3; ++r) Store(&Views(b, r)[i], view[r]);
    }
    std::uint64_t open = ~decided & FirstPoints(n);
    if (open != 0) [[unlikely]]
        open = Refine(c, points, b, open);
    if (open != 0) [[unlikely]] {
        const std::size_t count = Undecided(open, b);
        RecomputeViews(setup, points, b, count);
        FloatsToDoubles(b, count);
        if (stats != nullptr) stats->view_fallbacks += count;
        if (2 * count > n) pace->straight = kStraightBlocks;
    }
}

// The second pass, once the views are final: each view's screen into sx,
// sy, and, where kViews, the views into the points.
template <bool kViews>
void ScreenBlock(const Setup& setup, const Constants& c, std::size_t n, Block* __restrict b, Vector* __restrict points,
                 float* __restrict sx, float* __restrict sy, BatchStats* stats) {
    std::uint64_t decided = 0;
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        Floats x, y;
        if constexpr (kViewsLoadedTwice) {
            decided |= std::uint64_t{LaneBits(ScreenLanes(c, LoadDoubles(&Views(b, 0)[i]), LoadDoubles(&Views(b, 1)[i]),
                                                          LoadDoubles(&Views(b, 2)[i]), &x, &y))}
                       << i;
            Store(&sx[i], x);
            Store(&sy[i], y);
            if constexpr (kViews) {
                StorePoints(points + i, ViewFloats(b, 0, i), ViewFloats(b, 1, i), ViewFloats(b, 2, i));
            }
        } else {
            const View vx = Load(&Views(b, 0)[i]), vy = Load(&Views(b, 1)[i]), vz = Load(&Views(b, 2)[i]);
            decided |= std::uint64_t{LaneBits(ScreenLanes(c, vx, vy, vz, &x, &y))} << i;
            Store(&sx[i], x);
            Store(&sy[i], y);
            if constexpr (kViews) StorePoints(points + i, AsFloats(vx), AsFloats(vy), AsFloats(vz));
        }
    }
    const std::uint64_t open = ~decided & FirstPoints(n);
    if (open != 0) [[unlikely]] {
        const std::size_t count = Undecided(open, b);
        DoublesToFloats(b, count);
        RecomputeScreens(setup, b, count, sx, sy);
        if (stats != nullptr) stats->screen_fallbacks += count;
    }
}

// The last pass of TransformPoints: the block's views into the points.
void WriteViews(const Block* b, Vector* points) {
    for (std::size_t i = 0; i < kBlock; i += kLanes) {
        StorePoints(points + i, ViewFloats(b, 0, i), ViewFloats(b, 1, i), ViewFloats(b, 2, i));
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

template <bool kShared>
void TransformAllWith(const Setup& setup, Vector* points, std::size_t count, BatchStats* stats) {
    const Constants c(setup);
    Block block;
    Pace pace;
    ByBlocks(points, nullptr, nullptr, count, [&](Vector* p, float*, float*, std::size_t n) {
        TransformBlock<kShared>(setup, c, p, n, &block, &pace, stats);
        WriteViews(&block, p);
    });
}

template <bool kShared>
void ProjectAllWith(const Setup& setup, Vector* points, float* sx, float* sy, std::size_t count, BatchStats* stats) {
    const Constants c(setup);
    Block block;
    Pace pace;
    ByBlocks(points, sx, sy, count, [&](Vector* p, float* bsx, float* bsy, std::size_t n) {
        TransformBlock<kShared>(setup, c, p, n, &block, &pace, stats);
        ScreenBlock<true>(setup, c, n, &block, p, bsx, bsy, stats);
    });
}

// ProjectAll with the points read only: the views stay in the block.
template <bool kShared>
void ScreenAllWith(const Setup& setup, const Vector* points, float* sx, float* sy, std::size_t count,
                   BatchStats* stats) {
    const Constants c(setup);
    Block block;
    Pace pace;
    ByBlocks(points, sx, sy, count, [&](const Vector* p, float* bsx, float* bsy, std::size_t n) {
        TransformBlock<kShared>(setup, c, p, n, &block, &pace, stats);
        ScreenBlock<false>(setup, c, n, &block, nullptr, bsx, bsy, stats);
    });
}

// The passes with the setup's bound: one for the three rows, or one per row.
void TransformAll(const Setup& setup, Vector* points, std::size_t count, BatchStats* stats) {
    (setup.shared_bound ? TransformAllWith<true> : TransformAllWith<false>)(setup, points, count, stats);
}
void ProjectAll(const Setup& setup, Vector* points, float* sx, float* sy, std::size_t count, BatchStats* stats) {
    (setup.shared_bound ? ProjectAllWith<true> : ProjectAllWith<false>)(setup, points, sx, sy, count, stats);
}
void ScreenAll(const Setup& setup, const Vector* points, float* sx, float* sy, std::size_t count, BatchStats* stats) {
    (setup.shared_bound ? ScreenAllWith<true> : ScreenAllWith<false>)(setup, points, sx, sy, count, stats);
}

}  // namespace

extern const Kernel VIEWING_KERNEL = {&TransformAll, &ProjectAll, &ScreenAll};

}  // namespace viewing::batch
