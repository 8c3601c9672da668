#include "batch/threads.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "batch/block.hpp"

// WebAssembly without its threads option has no way to start one.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VIEWING_NO_THREADS 1
#else
#define VIEWING_NO_THREADS 0
#include <exception>
#include <thread>
#include <vector>

#include "arithmetic/fp_environment.hpp"
#endif

#if defined(__linux__)
#include <sched.h>
#endif

namespace viewing::batch {
namespace {

std::size_t Blocks(std::size_t count) { return count / kBlock + (count % kBlock != 0 ? 1 : 0); }

// Enough slices a worker to even out workers that run slower than others;
// few enough points a slice that one stays in the second-level cache.
constexpr std::size_t kSlicesPerWorker = 8;
constexpr std::size_t kLargestSliceBlocks = 256;

struct Slices {
    std::size_t count, size;
    SliceWork work;
    const void* context;
    std::atomic<std::size_t> next{0};
};

void TakeSlices(Slices* slices, std::size_t worker) {
    for (;;) {
        const std::size_t begin = slices->next.fetch_add(slices->size, std::memory_order_relaxed);
        if (begin >= slices->count) return;
        slices->work(slices->context, worker, begin, std::min(slices->count, begin + slices->size));
    }
}

#if !VIEWING_NO_THREADS
// A worker's thread starts in whatever environment the platform gives it.
void Worker(Slices* slices, std::size_t worker) {
    const ModelFpEnvironment environment;
    TakeSlices(slices, worker);
}
#endif

}  // namespace

unsigned ThreadsOfThisProcess() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int cores = CPU_COUNT(&set);
        if (cores > 0) return static_cast<unsigned>(cores);
    }
#endif
#if VIEWING_NO_THREADS
    return 1;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

std::size_t WorkerCount(std::size_t count, unsigned threads) {
    const unsigned asked = threads == 0 ? ThreadsOfThisProcess() : threads;
    return std::min<std::size_t>(asked, Blocks(count));
}

std::size_t SliceSize(std::size_t count, std::size_t workers) {
    if (workers <= 1) return count;
    const std::size_t wanted = workers * kSlicesPerWorker;
    const std::size_t blocks = Blocks(count) / wanted + (Blocks(count) % wanted != 0 ? 1 : 0);
    return std::min(blocks, kLargestSliceBlocks) * kBlock;
}

void ForSlices(std::size_t count, unsigned threads, SliceWork work, const void* context) {
    const std::size_t workers = WorkerCount(count, threads);
    if (workers == 0) return;
    Slices slices{count, SliceSize(count, workers), work, context};
#if !VIEWING_NO_THREADS
    std::vector<std::thread> started;
    if (workers > 1) {
        // Once one thread cannot be started, no other is tried.
        try {
            started.reserve(workers - 1);
            for (std::size_t w = 1; w < workers; ++w) started.emplace_back(Worker, &slices, w);
        } catch (const std::exception&) {  // std::system_error, std::bad_alloc
        }
    }
    TakeSlices(&slices, 0);
    for (std::thread& t : started) t.join();
#else
    TakeSlices(&slices, 0);
#endif
}

}  // namespace viewing::batch
