// Eight points at a time in AVX-512 registers (built with -mavx512f
// -mavx512vl -mavx512dq).
#if defined(__x86_64__) || defined(__i386__)
#define VIEWING_LANES 8
#define VIEWING_KERNEL kAvx512Kernel
#include "batch/kernel_body.hpp"
#endif
