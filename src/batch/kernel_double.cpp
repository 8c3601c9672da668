// The bounded double evaluation one point at a time, where double operations
// round to double (elsewhere, as on i386 with x87 arithmetic, there is none).
#include <cfloat>

#include "batch/block.hpp"

#if FLT_EVAL_METHOD == 0
#define VIEWING_LANES 1
#define VIEWING_KERNEL kDoubleKernel
#include "batch/kernel_body.hpp"
#else
namespace viewing::batch {
extern const Kernel kDoubleKernel = {nullptr, nullptr, nullptr};
}  // namespace viewing::batch
#endif
