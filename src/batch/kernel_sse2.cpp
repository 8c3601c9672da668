// Two points at a time in SSE2 registers (built with -msse2 -mfpmath=sse on i386).
#if defined(__x86_64__) || defined(__i386__)
#define VIEWING_LANES 2
#define VIEWING_KERNEL kSse2Kernel
#include "batch/kernel_body.hpp"
#endif
