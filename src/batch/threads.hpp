#pragma once
// A batch split over threads (internal): contiguous slices of whole blocks,
// one thread each, the calling thread taking the first. Nothing outlives the
// call: every thread is started for it and joined before it returns.

#include <cstddef>

namespace viewing::batch {

// The threads that a request of 0 stands for: the cores this process may run
// on (its affinity mask where the platform has one, else what the standard
// library reports), at least 1.
unsigned ThreadsOfThisProcess();

// The slices [begin, end) of count points for a request of threads (0: one
// per core): as many as asked for, but never more than there are blocks of
// kBlock points, each but the last a whole number of blocks, their sizes
// within one block of each other.
std::size_t SliceCount(std::size_t count, unsigned threads);
std::size_t SliceBegin(std::size_t count, std::size_t slices, std::size_t slice);

// Calls work(context, slice, begin, end) once for each slice; every slice
// but the first on a thread of its own, which runs it in the model's floating-point
// environment. A thread that cannot be started costs no work: its slice is
// done on the calling thread. Where threads are not available at all, every
// slice is done there.
using SliceWork = void (*)(const void* context, std::size_t slice, std::size_t begin, std::size_t end);
void ForSlices(std::size_t count, unsigned threads, SliceWork work, const void* context);

template <typename Work>
void ForSlices(std::size_t count, unsigned threads, const Work& work) {
    ForSlices(
        count, threads,
        [](const void* context, std::size_t slice, std::size_t begin, std::size_t end) {
            (*static_cast<const Work*>(context))(slice, begin, end);
        },
        &work);
}

}  // namespace viewing::batch
