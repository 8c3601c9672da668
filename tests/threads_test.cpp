// The batch on several threads: how the points are sliced, that every slice
// runs once and in the model's environment, that no thread outlives the
// call, and that every count of threads gives the bits of one.

#include "batch/threads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/batch.hpp"
#include "batch/block.hpp"
#include "test_util.hpp"
#include "viewing/projection.hpp"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace viewing::batch {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Counts of threads to ask for: 0 is one per core, 1000 more than the
// blocks of every count below.
constexpr unsigned kThreadCounts[] = {1, 2, 3, 7, 0, 1000};

std::size_t Blocks(std::size_t count) { return (count + kBlock - 1) / kBlock; }

TEST(Slices, WholeBlocksAndNoMoreWorkersThanBlocks) {
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 7 * kBlock + 3,
                              std::size_t{1000001}, std::size_t{1} << 24}) {
        for (unsigned threads : kThreadCounts) {
            SCOPED_TRACE("count " + std::to_string(count) + ", threads " + std::to_string(threads));
            const std::size_t asked = threads == 0 ? ThreadsOfThisProcess() : threads;
            const std::size_t workers = WorkerCount(count, threads);
            EXPECT_EQ(workers, std::min(asked, Blocks(count)));
            if (workers == 0) continue;
            const std::size_t size = SliceSize(count, workers);
            if (workers == 1) {
                EXPECT_EQ(size, count);
                continue;
            }
            EXPECT_EQ(size % kBlock, 0u);
            EXPECT_GE(size, kBlock);
            EXPECT_LE(size, 256 * kBlock);
            // Enough slices for every worker.
            EXPECT_GE((count + size - 1) / size, workers);
        }
    }
}

#if defined(__linux__)
// The cores the calling thread may run on, not those of the machine.
TEST(Slices, ZeroThreadsAreTheCoresOfTheAffinityMask) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(ThreadsOfThisProcess(), static_cast<unsigned>(CPU_COUNT(&all)));
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one core only: the mask cannot be narrowed";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, kept = 0; kept < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const unsigned narrowed = ThreadsOfThisProcess();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(narrowed, 2u);
}

std::size_t ThreadsNow() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// A joined thread's task can stay listed for a moment after join returns,
// until the kernel has reaped it (longer under an emulator on a busy
// machine): the count, once it is down to at most `before` or 5 s have gone.
std::size_t ThreadsSettledTo(std::size_t before) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t now = ThreadsNow();
    while (now > before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        now = ThreadsNow();
    }
    return now;
}
#endif

// Each slice once, in order of their points; worker 0 the calling thread and
// each other one a thread of its own in the model's environment, even where
// the caller's is another; none of them left once ForSlices returns.
TEST(ForSlices, EverySliceOnceEachWorkerOnAThreadOfItsOwnInTheModelEnvironment) {
    const std::size_t count = 9 * kBlock + 5;
    ASSERT_EQ(WorkerCount(count, 4), 4u);
    const std::size_t size = SliceSize(count, 4);
    // A quotient that each rounding mode rounds its own way, in the
    // arithmetic the library's own doubles use.
    const auto third = [] {
        volatile double one = 1, three = 3;
        return test::Bits(one / three);
    };
    const std::uint64_t nearest = third();
    struct Seen {
        std::size_t worker = 0, end = 0;
        std::thread::id thread;
        std::uint64_t third = 0;
        int runs = 0;
    };
    std::vector<Seen> seen((count + size - 1) / size);
#if defined(__linux__)
    const std::size_t threads_before = ThreadsNow();
#endif
    const bool upward = std::fesetround(FE_UPWARD) == 0 && third() != nearest;
    ForSlices(count, 4, [&](std::size_t worker, std::size_t begin, std::size_t end) {
        Seen& s = seen[begin / size];
        s = {worker, end, std::this_thread::get_id(), third(), s.runs + 1};
        // Slow enough that every worker takes slices.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    std::fesetround(FE_TONEAREST);
#if defined(__linux__)
    EXPECT_EQ(ThreadsSettledTo(threads_before), threads_before);
#endif
    std::vector<std::thread::id> thread_of(4);
    std::size_t workers_seen = 0;
    for (std::size_t s = 0; s < seen.size(); ++s) {
        SCOPED_TRACE("slice " + std::to_string(s));
        EXPECT_EQ(seen[s].runs, 1);
        EXPECT_EQ(seen[s].end, std::min(count, (s + 1) * size));
        ASSERT_LT(seen[s].worker, 4u);
        std::thread::id& thread = thread_of[seen[s].worker];
        if (thread == std::thread::id()) {
            thread = seen[s].thread;
            ++workers_seen;
        }
        EXPECT_EQ(seen[s].thread, thread);
        if (seen[s].worker == 0) {
            EXPECT_EQ(seen[s].thread, std::this_thread::get_id());
        } else if (upward) {
            EXPECT_EQ(seen[s].third, nearest);
        }
    }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    EXPECT_GE(workers_seen, 2u);
    for (std::size_t a = 0; a < 4; ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            if (thread_of[a] != std::thread::id()) {
                EXPECT_NE(thread_of[a], thread_of[b]);
            }
        }
    }
#endif
}

const ViewMatrix kWorkedFrame = [] {
    const Camera camera{{3, 3, -30}, {1, 1, 1}};
    ViewMatrix m;
    ComputeViewMatrix(&camera, &m);
    return m;
}();

// Points of every magnitude, with specials among them, a count that is no
// whole number of blocks.
std::vector<Vector> MixedPoints(std::size_t count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coordinate(-100, 100);
    std::uniform_int_distribution<int> scale(-30, 20);
    std::vector<Vector> points(count);
    for (Vector& p : points) {
        p = {std::ldexp(coordinate(rng), scale(rng)), std::ldexp(coordinate(rng), scale(rng)),
             std::ldexp(coordinate(rng), scale(rng))};
    }
    const Vector specials[] = {{0, 0, 0}, {1, 2, 0}, {kNaN, 1, 1}, {kInf, 0, 5}, {0x1p-149f, 1, -3}, {1, 1, 1}};
    for (std::size_t i = 0; i < count; i += 97) points[i] = specials[i % std::size(specials)];
    return points;
}

struct Outputs {
    std::vector<Vector> transformed, projected, screen_points;
    std::vector<float> sx, sy, screen_sx, screen_sy;
};

// The three public functions on points[offset, offset + count), with
// canaries around what they write.
Outputs RunAll(const ViewMatrix& m, float fov, std::int32_t width, std::int32_t height, const std::vector<Vector>& all,
               std::size_t offset, std::size_t count, unsigned threads) {
    constexpr float kCanary = 0x1.234566p-7f;
    Outputs out;
    out.transformed.assign(all.begin(), all.end());
    TransformPoints(&m, out.transformed.data() + offset, count, threads);
    out.projected.assign(all.begin(), all.end());
    out.sx.assign(count + 2, kCanary);
    out.sy.assign(count + 2, kCanary);
    ProjectPoints(&m, out.projected.data() + offset, out.sx.data() + 1, out.sy.data() + 1, count, &fov, width, height,
                  threads);
    out.screen_points.assign(all.begin(), all.end());
    out.screen_sx.assign(count + 2, kCanary);
    out.screen_sy.assign(count + 2, kCanary);
    ProjectPointsToScreen(&m, out.screen_points.data() + offset, out.screen_sx.data() + 1, out.screen_sy.data() + 1,
                          count, &fov, width, height, threads);
    for (const std::vector<float>* v : {&out.sx, &out.sy, &out.screen_sx, &out.screen_sy}) {
        EXPECT_EQ(test::Bits(v->front()), test::Bits(kCanary));
        EXPECT_EQ(test::Bits(v->back()), test::Bits(kCanary));
    }
    return out;
}

void ExpectSameBits(const std::vector<Vector>& got, const std::vector<Vector>& expected, const char* what) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(0, std::memcmp(&got[i], &expected[i], sizeof(Vector))) << what << ", point " << i;
    }
}
void ExpectSameBits(const std::vector<float>& got, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(test::Bits(got[i]), test::Bits(expected[i])) << what << i;
}

void ExpectSameOutputs(const Outputs& got, const Outputs& expected) {
    ExpectSameBits(got.transformed, expected.transformed, "TransformPoints");
    ExpectSameBits(got.projected, expected.projected, "ProjectPoints, views");
    ExpectSameBits(got.sx, expected.sx, "ProjectPoints, sx ");
    ExpectSameBits(got.sy, expected.sy, "ProjectPoints, sy ");
    ExpectSameBits(got.screen_points, expected.screen_points, "ProjectPointsToScreen, points");
    ExpectSameBits(got.screen_sx, expected.sx, "ProjectPointsToScreen, sx ");
    ExpectSameBits(got.screen_sy, expected.sy, "ProjectPointsToScreen, sy ");
}

// Every count of threads against one, on counts that are not whole blocks and
// points that do not start on one; on the vector path and on the setups the
// scalar path takes whole. ProjectPointsToScreen leaves the points as they
// were and gives ProjectPoints's screen.
TEST(Threads, EveryCountGivesTheBitsOfOne) {
    const ViewMatrix not_a_number = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, kNaN, 0}};
    const struct {
        const char* what;
        const ViewMatrix* matrix;
        float fov;
        std::int32_t width, height;
    } setups[] = {
        {"vector path", &kWorkedFrame, 60, 320, 200},
        {"NaN matrix element: the scalar path", &not_a_number, 60, 320, 200},
        {"no integer quotient", &kWorkedFrame, 60, 320, 0},
    };
    const std::vector<Vector> all = MixedPoints(64 * 37 + 13 + 3);
    for (const auto& setup : setups) {
        for (std::size_t offset : {0, 1, 3}) {
            for (std::size_t count : {std::size_t{5}, std::size_t{64 * 3 + 1}, all.size() - offset}) {
                SCOPED_TRACE(std::string(setup.what) + ", offset " + std::to_string(offset) + ", count " +
                             std::to_string(count));
                const Outputs one = RunAll(*setup.matrix, setup.fov, setup.width, setup.height, all, offset, count, 1);
                // The screen's points untouched; the screen that of ProjectPoints.
                ExpectSameBits(one.screen_points, all, "ProjectPointsToScreen, points");
                ExpectSameBits(one.screen_sx, one.sx, "ProjectPointsToScreen against ProjectPoints, sx ");
                ExpectSameBits(one.screen_sy, one.sy, "ProjectPointsToScreen against ProjectPoints, sy ");
                for (unsigned threads : kThreadCounts) {
                    SCOPED_TRACE("threads " + std::to_string(threads));
                    ExpectSameOutputs(
                        RunAll(*setup.matrix, setup.fov, setup.width, setup.height, all, offset, count, threads), one);
                }
            }
        }
    }
}

// The fallbacks of every slice are counted.
TEST(Threads, FallbacksOfEverySliceAreCounted) {
    const std::vector<Vector> points = MixedPoints(64 * 50 + 7);
    const float fov = 60;
    BatchStats one, many;
    std::vector<Vector> work = points;
    std::vector<float> sx(points.size()), sy(points.size());
    ProjectPointsWith(FastestPath(), &kWorkedFrame, work.data(), sx.data(), sy.data(), work.size(), &fov, 320, 200,
                      &one, 1);
    work = points;
    ProjectPointsWith(FastestPath(), &kWorkedFrame, work.data(), sx.data(), sy.data(), work.size(), &fov, 320, 200,
                      &many, 7);
    if (FastestPath() != BatchPath::Scalar) {
        EXPECT_GT(one.view_fallbacks + one.screen_fallbacks, 0u);
    }
    EXPECT_EQ(many.view_fallbacks, one.view_fallbacks);
    EXPECT_EQ(many.screen_fallbacks, one.screen_fallbacks);
}

#if defined(__GLIBC__)
// With every new thread's stack too large to map, no thread starts: the
// calling thread does every slice, and the bits are those of one thread.
TEST(Threads, AThreadThatCannotStartLosesNoWork) {
    pthread_attr_t saved, huge;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    ASSERT_EQ(pthread_attr_init(&huge), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&huge, (std::numeric_limits<std::size_t>::max() / 4) & ~std::size_t{0xfffff}),
              0);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    bool refused = false;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        refused = true;
    }
    const std::vector<Vector> all = MixedPoints(64 * 20 + 9);
    Outputs many;
    if (refused) many = RunAll(kWorkedFrame, 60, 320, 200, all, 0, all.size(), 4);
    ASSERT_EQ(pthread_setattr_default_np(&saved), 0);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);
    if (!refused) GTEST_SKIP() << "a thread with that stack started all the same";
    ExpectSameOutputs(many, RunAll(kWorkedFrame, 60, 320, 200, all, 0, all.size(), 1));
}
#endif

}  // namespace
}  // namespace viewing::batch
