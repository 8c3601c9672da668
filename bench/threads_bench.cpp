// The batch functions on threads against a memcpy on the same threads, on
// 2^24 points: for each count of threads, each function's rate and the rate
// of a memcpy moving as many bytes a point (half of them read, half
// written: the function's reads plus writes), cut into the same slices and
// run on threads started the same way, in the same process. Each figure is
// the median of REPEATS runs, the function's and the memcpy's alternating;
// the points are put back, untimed, before each run of a function that
// writes over them. One line a measurement:
//   <function> threads <asked> workers <n> <points/s> memcpy <points/s> ratio <r> one-thread <x>
// Usage: threads_bench [REPEATS]   (default 7)

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "batch/threads.hpp"
#include "viewing/projection.hpp"

namespace {

using viewing::Vector;

constexpr std::size_t kPoints = std::size_t{1} << 24;
constexpr float kFov = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr unsigned kThreadCounts[] = {1, 2, 4, 8, 0};

enum class Function { Screen, Project, Transform };
const char* Name(Function f) {
    switch (f) {
    case Function::Screen:
        return "ProjectPointsToScreen";
    case Function::Project:
        return "ProjectPoints";
    case Function::Transform:
        return "TransformPoints";
    }
    return "?";
}
// What each reads and writes a point: the points, the views, sx and sy.
std::size_t BytesMoved(Function f) {
    switch (f) {
    case Function::Screen:
        return 12 + 8;
    case Function::Project:
        return 12 + 12 + 8;
    case Function::Transform:
        return 12 + 12;
    }
    return 0;
}

template <typename Run>
double Seconds(const Run& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 7;
    if (repeats < 1) {
        std::fprintf(stderr, "usage: threads_bench [REPEATS]\n");
        return 2;
    }
    const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
    viewing::ViewMatrix m;
    viewing::ComputeViewMatrix(&camera, &m);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-10, 10);
    std::vector<Vector> points(kPoints);
    for (Vector& p : points) p = {d(rng), d(rng), d(rng)};
    std::vector<Vector> work = points;
    std::vector<float> sx(kPoints), sy(kPoints);
    // The memcpy's buffers, for the most bytes a point.
    std::vector<char> from(kPoints * 16, 1), to(kPoints * 16, 2);

    std::printf("%zu points, %u cores in the affinity mask, median of %d runs\n", kPoints,
                viewing::batch::ThreadsOfThisProcess(), repeats);
    for (Function f : {Function::Screen, Function::Project, Function::Transform}) {
        double one_thread = 0;
        const std::size_t half = BytesMoved(f) / 2;
        for (unsigned threads : kThreadCounts) {
            std::vector<double> runs, copies;
            for (int r = 0; r < repeats; ++r) {
                if (f != Function::Screen) std::memcpy(work.data(), points.data(), kPoints * sizeof(Vector));
                runs.push_back(Seconds([&] {
                    switch (f) {
                    case Function::Screen:
                        viewing::ProjectPointsToScreen(&m, points.data(), sx.data(), sy.data(), kPoints, &kFov, kWidth,
                                                       kHeight, threads);
                        break;
                    case Function::Project:
                        viewing::ProjectPoints(&m, work.data(), sx.data(), sy.data(), kPoints, &kFov, kWidth, kHeight,
                                               threads);
                        break;
                    case Function::Transform:
                        viewing::TransformPoints(&m, work.data(), kPoints, threads);
                        break;
                    }
                }));
                copies.push_back(Seconds([&] {
                    viewing::batch::ForSlices(kPoints, threads, [&](std::size_t, std::size_t begin, std::size_t end) {
                        std::memcpy(to.data() + begin * half, from.data() + begin * half, (end - begin) * half);
                    });
                }));
            }
            const double rate = kPoints / Median(runs), copy_rate = kPoints / Median(copies);
            if (threads == 1) one_thread = rate;
            std::printf("%-21s threads %u workers %zu %.4g memcpy %.4g ratio %.3f one-thread %.2f\n", Name(f), threads,
                        viewing::batch::WorkerCount(kPoints, threads), rate, copy_rate, rate / copy_rate,
                        rate / one_thread);
            std::fflush(stdout);
        }
    }
    return 0;
}
