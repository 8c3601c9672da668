#include "batch/threads.hpp"

#include <algorithm>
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

#if !VIEWING_NO_THREADS
// A worker's thread starts in whatever environment the platform gives it.
void RunSlice(SliceWork work, const void* context, std::size_t slice, std::size_t begin, std::size_t end) {
    const ModelFpEnvironment environment;
    work(context, slice, begin, end);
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

std::size_t SliceCount(std::size_t count, unsigned threads) {
    const unsigned asked = threads == 0 ? ThreadsOfThisProcess() : threads;
    return std::min<std::size_t>(asked, Blocks(count));
}

std::size_t SliceBegin(std::size_t count, std::size_t slices, std::size_t slice) {
    // The first (blocks % slices) slices take one block more.
    const std::size_t blocks = Blocks(count);
    const std::size_t block = slice * (blocks / slices) + std::min(slice, blocks % slices);
    return std::min(count, block * kBlock);
}

void ForSlices(std::size_t count, unsigned threads, SliceWork work, const void* context) {
    const std::size_t slices = SliceCount(count, threads);
    const auto run_here = [&](std::size_t first, std::size_t last) {
        for (std::size_t s = first; s < last; ++s) {
            work(context, s, SliceBegin(count, slices, s), SliceBegin(count, slices, s + 1));
        }
    };
#if VIEWING_NO_THREADS
    run_here(0, slices);
#else
    if (slices <= 1) {
        run_here(0, slices);
        return;
    }
    std::vector<std::thread> started;
    // From the first slice whose thread could not be started on, the calling
    // thread does the rest itself.
    std::size_t here_from = 1;
    try {
        started.reserve(slices - 1);
        for (; here_from < slices; ++here_from) {
            started.emplace_back(RunSlice, work, context, here_from, SliceBegin(count, slices, here_from),
                                 SliceBegin(count, slices, here_from + 1));
        }
    } catch (const std::exception&) {  // std::system_error, std::bad_alloc
    }
    run_here(0, 1);
    run_here(here_from, slices);
    for (std::thread& t : started) t.join();
#endif
}

}  // namespace viewing::batch
