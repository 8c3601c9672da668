// ProjectPoints on 2^20 points with the camera far from the origin: the
// default path and the forced Scalar one, and how many points the default
// path sends to the fallback.
//   near/D: a scene within +-10 of the origin, the camera at distance D
//           looking at it;
//   far/D:  a scene within +-r of a point at distance D, r = max(10, D/1e7),
//           the camera 3r from that point looking at it: from 1e8 on, the
//           scene holds only a few floats along each axis.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "batch/batch.hpp"
#include "viewing/projection.hpp"

namespace {

using viewing::Vector;
using viewing::batch::BatchPath;

constexpr std::size_t kPoints = std::size_t{1} << 20;
constexpr float kFov = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

const double kDistances[] = {10, 1e3, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e12, 1e15, 1e20, 1e25, 1e30};

// Directions of no special kind, so that no matrix element is 0.
Vector Along(double distance, double dx, double dy, double dz) {
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return {static_cast<float>(distance * dx / length), static_cast<float>(distance * dy / length),
            static_cast<float>(distance * dz / length)};
}

struct Setting {
    viewing::ViewMatrix matrix;
    std::vector<Vector> points;
};

Setting Make(bool near, double distance) {
    const Vector centre = near ? Vector{0, 0, 0} : Along(distance, -0.31, 0.52, 0.79);
    const double r = near ? 10 : std::fmax(10, distance / 1e7);
    const Vector offset = Along(near ? distance : 3 * r, 0.6, 0.45, -0.66);
    const viewing::Camera camera{{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z}, centre};
    Setting s;
    viewing::ComputeViewMatrix(&camera, &s.matrix);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(static_cast<float>(-r), static_cast<float>(r));
    s.points.resize(kPoints);
    for (auto& p : s.points) {
        const float x = d(rng), y = d(rng), z = d(rng);
        p = {centre.x + x, centre.y + y, centre.z + z};
    }
    return s;
}

void Project(benchmark::State& state, bool near, double distance, BatchPath path) {
    const Setting s = Make(near, distance);
    std::vector<Vector> work(kPoints);
    std::vector<float> sx(kPoints), sy(kPoints);
    for (auto _ : state) {
        state.PauseTiming();
        work = s.points;
        state.ResumeTiming();
        viewing::batch::ProjectPointsWith(path, &s.matrix, work.data(), sx.data(), sy.data(), kPoints, &kFov, kWidth,
                                          kHeight, nullptr);
        benchmark::DoNotOptimize(sx.data());
        benchmark::DoNotOptimize(sy.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
}

std::string Name(bool near, double distance, BatchPath path) {
    char text[64];
    std::snprintf(text, sizeof text, "%s/%s/%.0e", near ? "near" : "far", viewing::batch::PathName(path), distance);
    return text;
}

void PrintFallbacks(BatchPath path) {
    std::vector<float> sx(kPoints), sy(kPoints);
    for (bool near : {true, false}) {
        for (double distance : kDistances) {
            Setting s = Make(near, distance);
            viewing::batch::BatchStats stats;
            viewing::batch::ProjectPointsWith(path, &s.matrix, s.points.data(), sx.data(), sy.data(), kPoints, &kFov,
                                              kWidth, kHeight, &stats);
            std::printf("fallbacks %-20s %8zu in the transform, %8zu on the screen\n",
                        Name(near, distance, path).c_str(), stats.view_fallbacks, stats.screen_fallbacks);
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const BatchPath fastest = viewing::batch::FastestPath();
    PrintFallbacks(fastest);
    for (bool near : {true, false}) {
        for (double distance : kDistances) {
            for (BatchPath path : {fastest, BatchPath::Scalar}) {
                benchmark::RegisterBenchmark(Name(near, distance, path).c_str(), Project, near, distance, path)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
