// Throughput of the batch functions on each path this processor has, the
// scalar model path included, on 2^20 points; and how many points each
// vector path sends to the fallback.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "batch/batch.hpp"
#include "bench/batch_runs.hpp"
#include "viewing/projection.hpp"

namespace {

using viewing::batch::BatchPath;

constexpr std::size_t kPoints = std::size_t{1} << 20;
using bench::kFov;
using bench::kHeight;
using bench::kWidth;

std::vector<viewing::Vector> ScenePoints() { return bench::ScenePoints(kPoints); }

// Coordinates of every magnitude from 2^-20 to 2^20, either sign.
std::vector<viewing::Vector> WidePoints() {
    // The fixed seed makes a build draw the same points on each run, so its fallback counts can be
    // compared from run to run.
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(1, 2);
    std::uniform_int_distribution<int> e(-20, 20), sign(0, 1);
    // One draw per statement: the order of operands is the compiler's, and
    // each compiler would otherwise measure other points.
    auto c = [&] {
        const float s = sign(rng) ? -1.0f : 1.0f;
        const float m = d(rng);
        // Scaling a mantissa in [1, 2) by a uniform power of two gives every binade the same
        // chance, where a plain uniform draw would leave tiny values very rare. A negative sign
        // with m = 1.5 and e = -3 gives -0.1875.
        return s * std::ldexp(m, e(rng));
    };
    std::vector<viewing::Vector> p(kPoints);
    // A braced list is evaluated left to right, so x, y and z take their draws in that order.
    for (auto& v : p) v = {c(), c(), c()};
    return p;
}

void Project(benchmark::State& state, BatchPath path) { bench::RunProjectPoints(state, path, kPoints); }
void Screen(benchmark::State& state, BatchPath path) { bench::RunProjectPointsToScreen(state, path, kPoints); }

void Transform(benchmark::State& state, BatchPath path) {
    const viewing::ViewMatrix m = bench::SceneMatrix();
    const std::vector<viewing::Vector> points = ScenePoints();
    std::vector<viewing::Vector> work(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        // The transform overwrites work, so without this copy the second iteration would transform
        // the first one's results instead of the scene.
        work = points;
        state.ResumeTiming();
        viewing::batch::TransformPointsWith(path, &m, work.data(), kPoints, nullptr);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}

// Makes one untimed call for each pair of point set and vector path, passing a stats object where
// the timed runs pass nullptr.
void PrintFallbackRates() {
    const viewing::ViewMatrix m = bench::SceneMatrix();
    const struct {
        const char* name;
        std::vector<viewing::Vector> points;
    } sets[] = {{"scene", ScenePoints()}, {"wide", WidePoints()}};
    std::vector<float> sx(kPoints), sy(kPoints);
    for (const auto& set : sets) {
        for (BatchPath path : viewing::batch::AvailablePaths()) {
            if (path == BatchPath::Scalar) continue;
            // Each path needs its own copy, because the call writes the views over its input and
            // the next path must start from the same points.
            std::vector<viewing::Vector> work = set.points;
            viewing::batch::BatchStats stats;
            viewing::batch::ProjectPointsWith(path, &m, work.data(), sx.data(), sy.data(), kPoints, &kFov, kWidth,
                                              kHeight, &stats);
            std::printf("fallbacks %-6s %-6s on 2^20 points: %zu in the transform, %zu on the screen\n",
                        viewing::batch::PathName(path), set.name, stats.view_fallbacks, stats.screen_fallbacks);
        }
    }
    std::printf("fastest path here: %s\n", viewing::batch::PathName(viewing::batch::FastestPath()));
    // Flushes the counts now, so that they don't sit in the buffer while the benchmarks run.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so anything left is a mistake and ends the
    // program before the costly counting starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrintFallbackRates();
    // One loop per function, not one loop over the paths, registers all the paths of a function
    // side by side, which makes them easy to compare in the report.
    for (BatchPath path : viewing::batch::AvailablePaths()) {
        const std::string name = viewing::batch::PathName(path);
        benchmark::RegisterBenchmark(("ProjectPoints/" + name).c_str(), Project, path)->Unit(benchmark::kMillisecond);
    }
    for (BatchPath path : viewing::batch::AvailablePaths()) {
        const std::string name = viewing::batch::PathName(path);
        benchmark::RegisterBenchmark(("ProjectPointsToScreen/" + name).c_str(), Screen, path)
            ->Unit(benchmark::kMillisecond);
    }
    for (BatchPath path : viewing::batch::AvailablePaths()) {
        const std::string name = viewing::batch::PathName(path);
        benchmark::RegisterBenchmark(("TransformPoints/" + name).c_str(), Transform, path)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
