// The batch's vector paths, each forced, against GLM's premultiplied loop
// built for this machine's processor, in one binary and one run, on 2^14
// points (the work in the caches) and 2^20. This file is compiled with
// -march=native, as GLM's users would build their loop for speed; the
// library it calls is built as its users get it.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "batch/batch.hpp"
#include "bench/batch_runs.hpp"
#include "bench/glm_camera.hpp"
#include "viewing/projection.hpp"

namespace {

using viewing::batch::BatchPath;

void Glm(benchmark::State& state, std::size_t count) {
    viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};  // the scene's camera (batch_runs.hpp)
    benchmark::DoNotOptimize(&camera);               // no matrix element folded into the loop
    const GlmCamera glm_camera = ToGlm(camera, bench::kFov, bench::kWidth, bench::kHeight);
    const glm::mat4 view = glm_camera.view;
    const glm::mat4 projection = glm_camera.projection;
    const glm::vec4 viewport = glm_camera.viewport;
    std::vector<glm::vec3> points;
    for (const viewing::Vector& p : bench::ScenePoints(count)) points.emplace_back(p.x, p.y, p.z);
    std::vector<glm::vec3> out(count);
    for (auto _ : state) {
        GlmProjectAll(projection * view, viewport, points.data(), out.data(), count);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const int log2 : {14, 20}) {
        const std::size_t count = std::size_t{1} << log2;
        const std::string size = "/2^" + std::to_string(log2);
        benchmark::RegisterBenchmark(("GlmPremultiplied" + size).c_str(), Glm, count)->Unit(benchmark::kMicrosecond);
        for (const BatchPath path : {BatchPath::Avx2, BatchPath::Avx512}) {
            const std::string name = viewing::batch::PathName(path);
            if (!viewing::batch::IsAvailable(path)) {
                std::printf("no %s path on this processor\n", name.c_str());
                continue;
            }
            benchmark::RegisterBenchmark(("ProjectPoints/" + name + size).c_str(), bench::RunProjectPoints, path, count)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("ProjectPointsToScreen/" + name + size).c_str(),
                                         bench::RunProjectPointsToScreen, path, count)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
