#include "arithmetic/fp_environment.hpp"

#include <cfenv>
#include <cstdint>

namespace viewing {

namespace {
enum Register : unsigned { kX87 = 1, kSse = 2, kFpcr = 4, kRounding = 8 };
}  // namespace

#if defined(__x86_64__) || defined(__i386__)

namespace {
// The x87 environment as fnstenv stores it (the 28-byte protected-mode form).
struct X87Environment {
    std::uint16_t control, unused0, status, unused1, tags, unused2;
    std::uint32_t rest[4];
};
static_assert(sizeof(X87Environment) == 28);
}  // namespace

void ModelFpEnvironment::Enter() noexcept {
    using namespace fp_environment_detail;
    if (kUsesX87 && (x87_control_ & kX87Controlled) != kX87Model) {
        if ((~x87_control_ & 0x3f) != 0) asm volatile("fnstsw %0" : "=m"(x87_status_)::"memory");
        const std::uint16_t model = static_cast<std::uint16_t>((x87_control_ & ~kX87Controlled) | kX87Model);
        asm volatile("fldcw %0" ::"m"(model) : "memory");
        changed_ |= kX87;
    }
    if (kUsesSse && (mxcsr_ & kMxcsrControlled) != kMxcsrModel) {
        const std::uint32_t model = (mxcsr_ & ~kMxcsrControlled) | kMxcsrModel;
        asm volatile("ldmxcsr %0" ::"m"(model) : "memory");
        changed_ |= kSse;
    }
}

void ModelFpEnvironment::Leave() noexcept {
    if (changed_ & kX87) {
        const std::uint16_t trapped = ~x87_control_ & 0x3f;
        if (trapped == 0) {
            asm volatile("fldcw %0" ::"m"(x87_control_) : "memory");
        } else {
            // Loading the caller's control word over a flag it traps would
            // trap at its next x87 instruction: such flags go back to what
            // they were, and the summary bits (ES, B) follow what remains.
            X87Environment e;
            asm volatile("fnstenv %0" : "=m"(e)::"memory");
            const std::uint16_t raised = e.status & 0x3f & ~x87_status_;
            e.status = static_cast<std::uint16_t>(e.status & ~(raised & trapped));
            if (e.status & trapped) {
                e.status |= 0x8080;
            } else {
                e.status &= 0x7f7f;
            }
            e.control = x87_control_;
            asm volatile("fldenv %0" ::"m"(e) : "memory");
        }
    }
    if (changed_ & kSse) {
        std::uint32_t now;
        asm volatile("stmxcsr %0" : "=m"(now)::"memory");
        const std::uint32_t trapped = ~(mxcsr_ >> 7) & 0x3f;
        const std::uint32_t raised = now & 0x3f & ~mxcsr_;
        const std::uint32_t restored = mxcsr_ | (raised & ~trapped);
        asm volatile("ldmxcsr %0" ::"m"(restored) : "memory");
    }
    changed_ = 0;
}

#elif defined(__aarch64__)

namespace {
// FPCR's trap enables, at the positions of their FPSR flags (IOE..IXE at
// 8-12 to IOC..IXC at 0-4, IDE at 15 to IDC at 7).
std::uint64_t Trapped(std::uint64_t fpcr) { return (fpcr >> 8) & 0x9f; }
}  // namespace

void ModelFpEnvironment::Enter() noexcept {
    if (Trapped(fpcr_) != 0) asm volatile("mrs %0, fpsr" : "=r"(fpsr_)::"memory");
    const std::uint64_t model = fpcr_ & ~fp_environment_detail::kFpcrControlled;
    asm volatile("msr fpcr, %0" ::"r"(model) : "memory");
    changed_ |= kFpcr;
}

void ModelFpEnvironment::Leave() noexcept {
    const std::uint64_t trapped = Trapped(fpcr_);
    if (trapped != 0) {
        std::uint64_t now;
        asm volatile("mrs %0, fpsr" : "=r"(now)::"memory");
        const std::uint64_t raised = now & 0x9f & ~fpsr_;
        const std::uint64_t restored = now & ~(raised & trapped);
        asm volatile("msr fpsr, %0" ::"r"(restored) : "memory");
    }
    asm volatile("msr fpcr, %0" ::"r"(fpcr_) : "memory");
    changed_ = 0;
}

#else

void ModelFpEnvironment::Enter() noexcept {
    std::fesetround(FE_TONEAREST);
    asm volatile("" ::: "memory");
    changed_ |= kRounding;
}

void ModelFpEnvironment::Leave() noexcept {
    std::fesetround(rounding_);
    changed_ = 0;
}

#endif

}  // namespace viewing
