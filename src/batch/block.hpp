#pragma once
// What the batch's vector kernels share with the rest of the library
// (internal): the block they take the points in and the kernels themselves
// (the model's recomputation of the points the bound leaves undecided is
// exact.hpp's). Each
// kernel is compiled in a translation unit of its own with its target's
// instruction set, so this header declares only plain data and functions
// defined elsewhere: nothing inline that a kernel's flags could compile into
// code that another processor then runs.

#include <cstddef>
#include <cstdint>

#include "batch/batch.hpp"
#include "batch/bound.hpp"
#include "viewing/vector.hpp"

namespace viewing::batch {

// Points are taken 64 at a time: the kernel decides all of them, a bit each
// in one 64-bit word, then looks again at the undecided ones, so that its
// loops make no calls. The coordinates are taken apart and widened to
// doubles; the views, decided, are held in the block (as floats or as
// doubles: kernel_body.hpp) and put back together from it. The model's
// arithmetic reads and writes the floats.
inline constexpr std::size_t kBlock = 64;

struct Block {
    alignas(64) double wx[kBlock];  // the view coordinates as doubles, where the kernel holds them so
    alignas(64) double wy[kBlock];
    alignas(64) double wz[kBlock];
    alignas(64) float vx[kBlock];  // the view coordinates of the block's points
    alignas(64) float vy[kBlock];
    alignas(64) float vz[kBlock];
    alignas(64) float fx[kBlock];  // the points' coordinates apart, where the kernel takes them so
    alignas(64) float fy[kBlock];
    alignas(64) float fz[kBlock];
    alignas(64) std::uint32_t lanes[kBlock];  // the undecided points
};

// A kernel: the whole batch, block by block. Null where this build has no
// such kernel.
struct Kernel {
    void (*transform)(const Setup& setup, Vector* points, std::size_t count, BatchStats* stats);
    void (*project)(const Setup& setup, Vector* points, float* sx, float* sy, std::size_t count, BatchStats* stats);
    // project without writing the views into the points.
    void (*screen)(const Setup& setup, const Vector* points, float* sx, float* sy, std::size_t count,
                   BatchStats* stats);
};

extern const Kernel kDoubleKernel;
#if defined(__x86_64__) || defined(__i386__)
extern const Kernel kSse2Kernel;
extern const Kernel kAvx2Kernel;
extern const Kernel kAvx512Kernel;
#endif
#if defined(__aarch64__)
extern const Kernel kNeonKernel;
#endif
#if defined(__wasm__)
extern const Kernel kWasmSimdKernel;
#endif

}  // namespace viewing::batch
