// A fixed workload of the batch for an instruction count under callgrind
// (batch_count.sh): ProjectPoints, ProjectPointsToScreen and TransformPoints
// on 2^16 points of the projection benchmark's scene, each path given on the
// command line forced in turn (all this processor has when none is given).
// The checksums it prints show that two builds gave the same bits. With
// --time first it times the three instead (the median of 15 rounds, points
// per second): a timing that needs no Google Benchmark, as under node.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "batch/batch.hpp"
#include "scene_points.hpp"
#include "viewing/projection.hpp"

namespace {

using viewing::batch::BatchPath;

constexpr std::size_t kPoints = std::size_t{1} << 16;
using bench::kFov;
using bench::kHeight;
using bench::kWidth;

std::vector<viewing::Vector> ScenePoints() { return bench::ScenePoints(kPoints); }

std::uint64_t Checksum(const void* data, std::size_t bytes) {
    std::uint64_t h = 14695981039346656037u;
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211u;
    return h;
}

// One function per batch function and path, so that callgrind counts each
// apart (CountProject_Avx2, ...).
#define VIEWING_COUNT(name, call)                                                                          \
    [[gnu::noinline]] std::uint64_t Count##name(BatchPath path, const viewing::ViewMatrix& m,              \
                                                std::vector<viewing::Vector> work, std::vector<float>& sx, \
                                                std::vector<float>& sy) {                                  \
        call;                                                                                              \
        return Checksum(work.data(), work.size() * sizeof work[0]) ^ Checksum(sx.data(), kPoints * 4) ^    \
               Checksum(sy.data(), kPoints * 4);                                                           \
    }
VIEWING_COUNT(Project, viewing::batch::ProjectPointsWith(path, &m, work.data(), sx.data(), sy.data(), kPoints, &kFov,
                                                         kWidth, kHeight, nullptr))
VIEWING_COUNT(Screen, viewing::batch::ProjectPointsToScreenWith(path, &m, work.data(), sx.data(), sy.data(), kPoints,
                                                                &kFov, kWidth, kHeight, nullptr))
VIEWING_COUNT(Transform, viewing::batch::TransformPointsWith(path, &m, work.data(), kPoints, nullptr))
#undef VIEWING_COUNT

// The median over 15 rounds of run() on kPoints points, in points per second.
template <typename Run>
double Rate(const Run& run) {
    std::vector<double> seconds;
    for (int round = 0; round < 15; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int repeat = 0; repeat < 16; ++repeat) run();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 16);
    }
    std::sort(seconds.begin(), seconds.end());
    return kPoints / seconds[seconds.size() / 2];
}

void Time(BatchPath path, const viewing::ViewMatrix& m, const std::vector<viewing::Vector>& points) {
    std::vector<viewing::Vector> work = points;
    std::vector<float> sx(kPoints), sy(kPoints);
    const double project = Rate([&] {
        viewing::batch::ProjectPointsWith(path, &m, work.data(), sx.data(), sy.data(), kPoints, &kFov, kWidth, kHeight,
                                          nullptr);
    });
    const double screen = Rate([&] {
        viewing::batch::ProjectPointsToScreenWith(path, &m, points.data(), sx.data(), sy.data(), kPoints, &kFov, kWidth,
                                                  kHeight, nullptr);
    });
    const double transform =
        Rate([&] { viewing::batch::TransformPointsWith(path, &m, work.data(), kPoints, nullptr); });
    std::printf("%-8s points/s: ProjectPoints %.3g ProjectPointsToScreen %.3g TransformPoints %.3g\n",
                viewing::batch::PathName(path), project, screen, transform);
}

}  // namespace

int main(int argc, char** argv) {
    const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&camera, &m);
    const std::vector<viewing::Vector> points = ScenePoints();
    std::vector<float> sx(kPoints), sy(kPoints);
    const bool time = argc > 1 && std::strcmp(argv[1], "--time") == 0;
    const int first = time ? 2 : 1;
    std::vector<BatchPath> paths;
    for (BatchPath p : viewing::batch::AvailablePaths()) {
        bool asked = argc == first;
        for (int i = first; i < argc; ++i) asked = asked || std::strcmp(argv[i], viewing::batch::PathName(p)) == 0;
        if (asked) paths.push_back(p);
    }
    for (BatchPath p : paths) {
        if (time) {
            Time(p, m, points);
            continue;
        }
        // One call at a time: each leaves sx and sy to the next.
        const std::uint64_t project = CountProject(p, m, points, sx, sy);
        const std::uint64_t screen = CountScreen(p, m, points, sx, sy);
        const std::uint64_t transform = CountTransform(p, m, points, sx, sy);
        std::printf("%-8s Project %016llx Screen %016llx Transform %016llx\n", viewing::batch::PathName(p),
                    static_cast<unsigned long long>(project), static_cast<unsigned long long>(screen),
                    static_cast<unsigned long long>(transform));
    }
    return 0;
}
