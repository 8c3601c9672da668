// Throughput of projecting 2^20 points: one call per point, one batch call,
// and what a renderer would otherwise use, GLM's project.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "viewing/projection.hpp"

namespace {

constexpr std::size_t kPoints = std::size_t{1} << 20;
constexpr float kFov = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

const std::vector<viewing::Vector>& Points() {
    static const std::vector<viewing::Vector> points = [] {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-10, 10);
        std::vector<viewing::Vector> p(kPoints);
        for (auto& v : p) v = {d(rng), d(rng), d(rng)};
        return p;
    }();
    return points;
}

viewing::ViewMatrix Matrix() {
    const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&camera, &m);
    return m;
}

void ProjectPointLoop(benchmark::State& state) {
    const viewing::ViewMatrix m = Matrix();
    std::vector<viewing::Vector> work(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        work = Points();
        state.ResumeTiming();
        for (std::size_t i = 0; i < kPoints; ++i) {
            viewing::ProjectPoint(&m, &work[i], &sx[i], &sy[i], &kFov, kWidth, kHeight);
        }
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(ProjectPointLoop)->Unit(benchmark::kMillisecond);

void ProjectPoints(benchmark::State& state) {
    const viewing::ViewMatrix m = Matrix();
    std::vector<viewing::Vector> work(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        work = Points();
        state.ResumeTiming();
        viewing::ProjectPoints(&m, work.data(), sx.data(), sy.data(), kPoints, &kFov, kWidth, kHeight);
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(ProjectPoints)->Unit(benchmark::kMillisecond);

// The same camera and raster in GLM's terms.
struct GlmSetup {
    glm::mat4 view = glm::lookAt(glm::vec3(3, 3, -30), glm::vec3(1, 1, 1), glm::vec3(0, 1, 0));
    glm::mat4 projection = glm::perspective(glm::radians(kFov), float(kWidth) / float(kHeight), 0.1f, 100.0f);
    glm::vec4 viewport{0, 0, kWidth, kHeight};
};

void GlmProject(benchmark::State& state) {
    const GlmSetup g;
    const auto& points = Points();
    std::vector<glm::vec3> out(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            const auto& p = points[i];
            out[i] = glm::project(glm::vec3(p.x, p.y, p.z), g.view, g.projection, g.viewport);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(GlmProject)->Unit(benchmark::kMillisecond);

// glm::project with the view folded into the projection beforehand (and an
// identity model), as a renderer would do once per frame.
void GlmProjectPremultiplied(benchmark::State& state) {
    const GlmSetup g;
    const glm::mat4 combined = g.projection * g.view;
    const glm::mat4 identity(1.0f);
    const auto& points = Points();
    std::vector<glm::vec3> out(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            const auto& p = points[i];
            out[i] = glm::project(glm::vec3(p.x, p.y, p.z), identity, combined, g.viewport);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(GlmProjectPremultiplied)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
