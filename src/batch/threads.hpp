#pragma once
// A batch split over threads (internal): contiguous slices of whole blocks,
// taken in order by the workers as each comes free, so that a worker slowed
// by other work on its core holds up no other. The calling thread is one of
// the workers. Nothing outlives the call: every thread is started for it and
// joined before it returns.

#include <cstddef>

namespace viewing::batch {

// The threads that a request of 0 stands for: the cores this process may run
// on (its affinity mask where the platform has one, else what the standard
// library reports), at least 1.
unsigned ThreadsOfThisProcess();

// The workers for count points on a request of threads (0: one per core):
// as many as asked for, never more than there are blocks of kBlock points.
std::size_t WorkerCount(std::size_t count, unsigned threads);

// The points a slice holds (the last one may hold fewer): all of them for
// one worker; else a whole number of blocks, some eight slices a worker, at
// most 256 blocks.
std::size_t SliceSize(std::size_t count, std::size_t workers);

// Calls work(context, worker, begin, end) once for each slice [begin, end),
// worker (below WorkerCount) naming the thread that runs it: 0 the calling
// thread, each other one a thread of its own, which runs in the model's
// floating-point environment. A thread that cannot be started costs no
// work: the others, the calling thread among them, take its slices. Where
// threads are not available at all, the calling thread takes every slice.
using SliceWork = void (*)(const void* context, std::size_t worker, std::size_t begin, std::size_t end);
void ForSlices(std::size_t count, unsigned threads, SliceWork work, const void* context);

template <typename Work>
void ForSlices(std::size_t count, unsigned threads, const Work& work) {
    ForSlices(
        count, threads,
        [](const void* context, std::size_t worker, std::size_t begin, std::size_t end) {
            (*static_cast<const Work*>(context))(worker, begin, end);
        },
        &work);
}

}  // namespace viewing::batch
