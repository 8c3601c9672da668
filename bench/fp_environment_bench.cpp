// What the model's floating-point environment costs the single-point
// functions: this file builds twice, against the library and against a copy
// built without the guard, and fp_environment_ratio.sh compares the two.
// Each loop takes 2^20 points one call at a time, with the caller in the
// default environment (the guard only reads the control registers) and
// rounding upward (it sets and restores them on every call; the copy
// without the guard then gives wrong bits, at about the same speed).

#include <benchmark/benchmark.h>

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "viewing/projection.hpp"

namespace {

constexpr std::size_t kPoints = std::size_t{1} << 20;
constexpr float kFov = 60;

struct Scene {
    std::vector<viewing::Vector> points;
    viewing::ViewMatrix m;
    Scene() : points(kPoints) {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-10, 10);
        for (auto& v : points) v = {d(rng), d(rng), d(rng)};
        const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
        viewing::ComputeViewMatrix(&camera, &m);
    }
};

const char* Label() {
#if defined(VIEWING_FP_ENVIRONMENT_OFF)
    return "without the guard";
#else
    return "guarded";
#endif
}

// range(0): 0 for the default environment, 1 for rounding upward.
template <typename Call>
void Loop(benchmark::State& state, Call call) {
    const Scene scene;
    std::vector<viewing::Vector> work(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    const int rounding = state.range(0) == 0 ? FE_TONEAREST : FE_UPWARD;
    for (auto _ : state) {
        state.PauseTiming();
        work = scene.points;
        state.ResumeTiming();
        std::fesetround(rounding);
        for (std::size_t i = 0; i < kPoints; ++i) call(scene.m, &work[i], &sx[i], &sy[i]);
        std::fesetround(FE_TONEAREST);
        benchmark::DoNotOptimize(work.data());
        benchmark::DoNotOptimize(sx.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
    state.SetLabel(Label());
}

void ProjectPointLoop(benchmark::State& state) {
    Loop(state, [](const viewing::ViewMatrix& m, viewing::Vector* p, float* sx, float* sy) {
        viewing::ProjectPoint(&m, p, sx, sy, &kFov, 640, 480);
    });
}
void TransformPointLoop(benchmark::State& state) {
    Loop(state,
         [](const viewing::ViewMatrix& m, viewing::Vector* p, float*, float*) { viewing::TransformPoint(&m, p); });
}
BENCHMARK(ProjectPointLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TransformPointLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
