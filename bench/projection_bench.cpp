// Throughput of projecting 2^20 points: one call per point, one batch call,
// and what a renderer would otherwise write with GLM, in its two usual forms.
// GLM's matrices are local variables, as in a user's loop: held in a struct
// that the output stores may alias, they would be reloaded on every point.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "bench/glm_camera.hpp"
#include "viewing/projection.hpp"

namespace {

// The size of every buffer below and the factor that turns iterations into items, so one iteration
// of any benchmark here is 2^20 projected points and their rates compare directly.
constexpr std::size_t kPoints = std::size_t{1} << 20;
constexpr float kFov = 60;
// As an integer quotient 640 / 480 is 1, the aspect ToGlm passes to GLM; a raster such as 1280 x
// 480 would give 2, and the GLM forms would no longer project to the same positions.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Built on the first call and then shared by all the benchmarks, so the fixed seed gives each of
// them the same points. Callers that project in place must work on a copy.
const std::vector<viewing::Vector>& Points() {
    static const std::vector<viewing::Vector> points = [] {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-10, 10);
        std::vector<viewing::Vector> p(kPoints);
        // A braced list is evaluated left to right, so x, y and z take successive draws in that
        // order.
        for (auto& v : p) v = {d(rng), d(rng), d(rng)};
        return p;
    }();
    return points;
}

// Keeps the order and coordinates of Points(), so GLM projects the same scene.
std::vector<glm::vec3> GlmPoints() {
    std::vector<glm::vec3> p;
    p.reserve(kPoints);
    for (const auto& v : Points()) p.emplace_back(v.x, v.y, v.z);
    return p;
}

// The camera and raster, opaque to the optimiser as a renderer's are: no
// matrix element or scale may be folded into the loops as a constant.
struct Scene {
    viewing::Camera camera;
    float fov;
    int width;
    int height;
};

Scene OpaqueScene() {
    Scene s{{{3, 3, -30}, {1, 1, 1}}, kFov, kWidth, kHeight};
    // Letting the address escape and then clobbering memory makes the compiler assume that s was
    // rewritten, so the return has to read its fields afresh. Both calls are needed, in this
    // order.
    benchmark::DoNotOptimize(&s);
    benchmark::ClobberMemory();
    return s;
}

// Called ahead of the timed loops, so the cost of building the matrix is not in their rates.
viewing::ViewMatrix Matrix(const Scene& scene) {
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&scene.camera, &m);
    return m;
}

void ProjectPointLoop(benchmark::State& state) {
    const Scene scene = OpaqueScene();
    const viewing::ViewMatrix m = Matrix(scene);
    std::vector<viewing::Vector> work(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        // The call writes view coordinates over its points, so without this refill the second
        // iteration would project points that were already transformed. The copy is made with the
        // timer paused.
        work = Points();
        state.ResumeTiming();
        for (std::size_t i = 0; i < kPoints; ++i) {
            viewing::ProjectPoint(&m, &work[i], &sx[i], &sy[i], &scene.fov, scene.width, scene.height);
        }
        // The results are never read, so these calls and the clobber keep the stores from being
        // dropped as dead.
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(ProjectPointLoop)->Unit(benchmark::kMillisecond);

void ProjectPoints(benchmark::State& state) {
    const Scene scene = OpaqueScene();
    const viewing::ViewMatrix m = Matrix(scene);
    std::vector<viewing::Vector> work(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        work = Points();
        state.ResumeTiming();
        // The same matrix, points and raster as in ProjectPointLoop, so the two rates differ only
        // by how the work is handed over.
        viewing::ProjectPoints(&m, work.data(), sx.data(), sy.data(), kPoints, &scene.fov, scene.width, scene.height);
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(ProjectPoints)->Unit(benchmark::kMillisecond);

void GlmProject(benchmark::State& state) {
    const Scene scene = OpaqueScene();
    const GlmCamera camera = ToGlm(scene.camera, scene.fov, scene.width, scene.height);
    const glm::mat4 view = camera.view;
    const glm::mat4 projection = camera.projection;
    const glm::vec4 viewport = camera.viewport;
    const std::vector<glm::vec3> points = GlmPoints();
    std::vector<glm::vec3> out(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            // Multiplies by view and then by projection for each point, two matrix-vector products
            // where GlmProjectAll needs one. The input is left intact, so no refill is needed.
            out[i] = glm::project(points[i], view, projection, viewport);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(GlmProject)->Unit(benchmark::kMillisecond);

// GLM as a renderer writes it (GlmProjectAll).
void GlmProjectPremultiplied(benchmark::State& state) {
    const Scene scene = OpaqueScene();
    const GlmCamera camera = ToGlm(scene.camera, scene.fov, scene.width, scene.height);
    const glm::mat4 view = camera.view;
    const glm::mat4 projection = camera.projection;
    const glm::vec4 viewport = camera.viewport;
    const std::vector<glm::vec3> points = GlmPoints();
    std::vector<glm::vec3> out(kPoints);
    for (auto _ : state) {
        // The matrix product is inside the timed region but is formed once per 2^20 points, as a
        // renderer would once per frame.
        GlmProjectAll(projection * view, viewport, points.data(), out.data(), kPoints);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}
BENCHMARK(GlmProjectPremultiplied)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
