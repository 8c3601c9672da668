// Four points at a time in WebAssembly SIMD registers (built with -msimd128
// where the build asks for it): the doubles in pairs of registers, their
// floats, masks and decisions in one (two points at a time, in half
// registers, measured no faster than the Double kernel). WebAssembly has no
// fused multiply-add: the rows and the screen are the exact products and
// rounded sums the bound allows for.
#include "batch/block.hpp"

#if defined(__wasm_simd128__)
#define VIEWING_LANES 4
#define VIEWING_KERNEL kWasmSimdKernel
#include "batch/kernel_body.hpp"
#elif defined(__wasm__)
namespace viewing::batch {
extern const Kernel kWasmSimdKernel = {nullptr, nullptr, nullptr};
}  // namespace viewing::batch
#endif
