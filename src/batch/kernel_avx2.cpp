// Four points at a time in AVX2 registers (built with -mavx2 -mfma).
#if defined(__x86_64__) || defined(__i386__)
#define VIEWING_LANES 4
#define VIEWING_KERNEL kAvx2Kernel
#include "batch/kernel_body.hpp"
#endif
