#pragma once
// The model's floating-point environment for the length of a call.
//
// Every public function of the library opens a ModelFpEnvironment before it
// computes anything. While it lives, the arithmetic the library uses rounds
// to nearest (ties to even), gradual underflow, no trap:
// - x86, where Extended is the x87 type: x87 precision control 64 bits,
//   round to nearest, exceptions masked;
// - x86 SSE (MXCSR): round to nearest, no flush-to-zero, no
//   denormals-are-zero, exceptions masked;
// - aarch64 (FPCR): round to nearest, no flush-to-zero, no default NaN, no
//   alternate handling (FIZ, AH, NEP), traps disabled;
// - elsewhere: the C rounding mode, round to nearest.
// When it ends, the caller's control modes are back exactly as they were.
// It reads the control registers and writes only the ones that differ, and
// on the way out restores only what it wrote, so that a caller already in
// the model's environment (the default one) pays for the reads alone, and
// nested guards for their reads too.
//
// Exception flags: a call may raise the flags that its arithmetic raises
// (inexact nearly always, invalid for a NaN result from non-NaN operands,
// ...), as C library functions do, with one exception: the flag of an
// exception that the caller has made trapping is left as the caller had it,
// so that it neither traps now nor later (an x87 flag left raised under an
// unmasked exception would trap at the caller's next x87 instruction).
//
// Ordering: the reads and writes are volatile asm statements that clobber
// memory, so no load or store moves across them, and every operand the
// library reads through a pointer is read inside the call's environment and
// every result it writes through one is written inside it. A floating-point
// operand that arrives in a register is not ordered by that: pass it to the
// constructor, which ties it to the environment being in place. A result
// returned in a register (Tangent's) is not tied either: both compilers form
// it before the destructor's check, and the environment tests would see a
// result formed after it. -frounding-math would order every operation, and
// hold back the scheduling of every one.
//
// VIEWING_FP_ENVIRONMENT_OFF leaves the environment as it is: only for
// measuring what the guard costs.

#include <cfenv>
#include <cstdint>
#include <type_traits>

#include "arithmetic/extended.hpp"

namespace viewing {

namespace fp_environment_detail {
#if defined(__x86_64__) || defined(__i386__)
// The library computes on the x87 unit only through the hardware Extended.
inline constexpr bool kUsesX87 = std::is_same_v<Extended, long double>;
#if defined(__SSE__)
inline constexpr bool kUsesSse = true;
#else
inline constexpr bool kUsesSse = false;
#endif
// x87 control word: exception masks (bits 0-5), precision control (8-9),
// rounding control (10-11). The model: all masked, 64 bits, to nearest.
inline constexpr std::uint16_t kX87Controlled = 0x0f3f;
inline constexpr std::uint16_t kX87Model = 0x033f;
// MXCSR: flags (bits 0-5) are not controlled; DAZ (6), masks (7-12),
// rounding (13-14) and FZ (15) are. The model: all masked, the rest clear.
inline constexpr std::uint32_t kMxcsrControlled = 0xffc0;
inline constexpr std::uint32_t kMxcsrModel = 0x1f80;
#elif defined(__aarch64__)
// FPCR: FIZ, AH, NEP (bits 0-2), trap enables (8-12, 15), rounding (22-23),
// FZ (24), DN (25). The model: all clear.
inline constexpr std::uint64_t kFpcrControlled = 0x7 | 0x9f00 | (0x3 << 22) | (1 << 24) | (1 << 25);
#endif
}  // namespace fp_environment_detail

class ModelFpEnvironment {
public:
    ModelFpEnvironment() noexcept {
#if !defined(VIEWING_FP_ENVIRONMENT_OFF)
        Read();
        if (!IsModel()) [[unlikely]]
            Enter();
#endif
    }

    // The same, for a function whose floating-point operands arrive in
    // registers: each is taken from memory again after the environment is set.
    template <typename T, typename... Rest>
    explicit ModelFpEnvironment(T& operand, Rest&... rest) noexcept : ModelFpEnvironment() {
        Tie(operand);
        (Tie(rest), ...);
    }

    ~ModelFpEnvironment() {
#if !defined(VIEWING_FP_ENVIRONMENT_OFF)
        asm volatile("" ::: "memory");
        if (changed_ != 0) [[unlikely]]
            Leave();
#endif
    }

    ModelFpEnvironment(const ModelFpEnvironment&) = delete;
    ModelFpEnvironment& operator=(const ModelFpEnvironment&) = delete;

private:
    template <typename T>
    static void Tie(T& operand) {
        asm volatile("" : "+m"(operand)::"memory");
    }

    void Read() noexcept;
    bool IsModel() const noexcept;
    // Out of line: the caller rarely needs them.
    void Enter() noexcept;
    void Leave() noexcept;

#if defined(__x86_64__) || defined(__i386__)
    std::uint32_t mxcsr_;  // the caller's MXCSR, flags included
    std::uint16_t x87_control_;
    std::uint16_t x87_status_;  // read only when the caller traps an x87 exception
#elif defined(__aarch64__)
    std::uint64_t fpcr_;
    std::uint64_t fpsr_;  // read only when the caller traps an exception
#else
    int rounding_;
#endif
    unsigned changed_ = 0;  // which of the caller's registers Enter wrote
};

inline void ModelFpEnvironment::Read() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (fp_environment_detail::kUsesX87) asm volatile("fnstcw %0" : "=m"(x87_control_)::"memory");
    if constexpr (fp_environment_detail::kUsesSse) asm volatile("stmxcsr %0" : "=m"(mxcsr_)::"memory");
#elif defined(__aarch64__)
    asm volatile("mrs %0, fpcr" : "=r"(fpcr_)::"memory");
#else
    rounding_ = std::fegetround();
    asm volatile("" ::: "memory");
#endif
}

inline bool ModelFpEnvironment::IsModel() const noexcept {
    using namespace fp_environment_detail;
#if defined(__x86_64__) || defined(__i386__)
    return (!kUsesX87 || (x87_control_ & kX87Controlled) == kX87Model) &&
           (!kUsesSse || (mxcsr_ & kMxcsrControlled) == kMxcsrModel);
#elif defined(__aarch64__)
    return (fpcr_ & kFpcrControlled) == 0;
#else
    return rounding_ == FE_TONEAREST;
#endif
}

}  // namespace viewing
