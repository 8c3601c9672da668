/*
 * Supplies timing loops that a benchmark program registers with a path and a point count. Both
 * build the matrix and the points before the loop, so only the batch call is timed, and both pass
 * nullptr for the statistics. They report points as items, which makes rates at different counts
 * comparable: 100 iterations on 2^14 points are 1638400 items.
 */
#pragma once
// The batch's projections on one path, forced, as the benchmarks time them:
// the scene's points (scene_points.hpp) seen from the scene's camera.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "batch/batch.hpp"
#include "bench/scene_points.hpp"
#include "viewing/view_matrix.hpp"

namespace bench {

inline viewing::ViewMatrix SceneMatrix() {
    const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&camera, &m);
    return m;
}

// ProjectPoints writes the views over the points: each round starts from
// the points again, untimed.
inline void RunProjectPoints(benchmark::State& state, viewing::batch::BatchPath path, std::size_t count) {
    const viewing::ViewMatrix m = SceneMatrix();
    const std::vector<viewing::Vector> points = ScenePoints(count);
    std::vector<viewing::Vector> work(count);
    std::vector<float> sx(count), sy(count);
    for (auto _ : state) {
        state.PauseTiming();
        work = points;
        state.ResumeTiming();
        viewing::batch::ProjectPointsWith(path, &m, work.data(), sx.data(), sy.data(), count, &kFov, kWidth, kHeight,
                                          nullptr);
        // Nothing reads the results, so these calls make the buffers' addresses escape and
        // ClobberMemory then forces the pending writes to memory.
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

// Takes its input through a const vector and writes only sx and sy, so the rounds need no fresh
// copy and no pause of the timer.
inline void RunProjectPointsToScreen(benchmark::State& state, viewing::batch::BatchPath path, std::size_t count) {
    const viewing::ViewMatrix m = SceneMatrix();
    const std::vector<viewing::Vector> points = ScenePoints(count);
    std::vector<float> sx(count), sy(count);
    for (auto _ : state) {
        viewing::batch::ProjectPointsToScreenWith(path, &m, points.data(), sx.data(), sy.data(), count, &kFov, kWidth,
                                                  kHeight, nullptr);
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

}  // namespace bench
