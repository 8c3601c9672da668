// The batch projection of 2^20 random points with the form of Extended the
// library was built with: this file builds twice, once against each form,
// and extended_ratio.sh compares the two.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

#include "arithmetic/extended.hpp"
#include "viewing/projection.hpp"

namespace {

constexpr std::size_t kPoints = std::size_t{1} << 20;
constexpr float kFov = 60;

void ProjectPoints(benchmark::State& state) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-10, 10);
    std::vector<viewing::Vector> points(kPoints);
    for (auto& v : points) v = {d(rng), d(rng), d(rng)};
    const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&camera, &m);

    std::vector<viewing::Vector> work(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        work = points;
        state.ResumeTiming();
        viewing::ProjectPoints(&m, work.data(), sx.data(), sy.data(), kPoints, &kFov, 640, 480);
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
    state.SetLabel(std::is_same_v<viewing::Extended, long double> ? "long double" : "SoftExtended");
}
BENCHMARK(ProjectPoints)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
