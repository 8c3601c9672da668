// A fixed workload of the batch for an instruction count under callgrind
// (batch_count.sh): ProjectPoints, ProjectPointsToScreen and TransformPoints
// on 2^16 points of the projection benchmark's scene, each path given on the
// command line forced in turn (all this processor has when none is given).
// The checksums it prints show that two builds gave the same bits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "batch/batch.hpp"
#include "viewing/projection.hpp"

namespace {

using viewing::batch::BatchPath;

constexpr std::size_t kPoints = std::size_t{1} << 16;
constexpr float kFov = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::vector<viewing::Vector> ScenePoints() {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-10, 10);
    std::vector<viewing::Vector> p(kPoints);
    for (auto& v : p) v = {d(rng), d(rng), d(rng)};
    return p;
}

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

}  // namespace

int main(int argc, char** argv) {
    const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&camera, &m);
    const std::vector<viewing::Vector> points = ScenePoints();
    std::vector<float> sx(kPoints), sy(kPoints);
    std::vector<BatchPath> paths;
    for (BatchPath p : viewing::batch::AvailablePaths()) {
        bool asked = argc == 1;
        for (int i = 1; i < argc; ++i) asked = asked || std::strcmp(argv[i], viewing::batch::PathName(p)) == 0;
        if (asked) paths.push_back(p);
    }
    for (BatchPath p : paths) {
        std::printf("%-7s Project %016llx Screen %016llx Transform %016llx\n", viewing::batch::PathName(p),
                    static_cast<unsigned long long>(CountProject(p, m, points, sx, sy)),
                    static_cast<unsigned long long>(CountScreen(p, m, points, sx, sy)),
                    static_cast<unsigned long long>(CountTransform(p, m, points, sx, sy)));
    }
    return 0;
}
