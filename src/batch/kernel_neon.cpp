// Two points at a time in NEON registers, the baseline of aarch64.
#if defined(__aarch64__)
#define VIEWING_LANES 2
#define VIEWING_KERNEL kNeonKernel
#include "batch/kernel_body.hpp"
#endif
