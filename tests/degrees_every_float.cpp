// SinDegrees and CosDegrees against MPFR on every float in [0, 360), in
// threads: too long for the test suite (about ten minutes on six cores), so
// a tool, built by name only and run by hand:
//   cmake --build build/default --target degrees_every_float
//   build/default/tests/degrees_every_float [threads]
// It prints the count of arguments, of differences, and of the arguments the
// fast stage left to the accurate one; it exits 1 on any difference.

#include <mpfr.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "degrees/degrees.hpp"
#include "viewing/orbit.hpp"

namespace {

double Mpfr(mpfr_ptr v, double x, bool sine) {
    mpfr_set_d(v, x, MPFR_RNDN);
    const int inexact = sine ? mpfr_sinu(v, v, 360, MPFR_RNDN) : mpfr_cosu(v, v, 360, MPFR_RNDN);
    mpfr_subnormalize(v, inexact, MPFR_RNDN);
    return mpfr_get_d(v, MPFR_RNDN);
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 6;
    const std::uint32_t end = std::bit_cast<std::uint32_t>(360.0f);  // every float below it, from +0
    std::atomic<std::uint64_t> differences{0}, slow{0};
    std::atomic<std::uint32_t> next{0};
    constexpr std::uint32_t kChunk = 1 << 16;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            mpfr_set_emin(-1073);
            mpfr_set_emax(1024);
            mpfr_t v;
            mpfr_init2(v, 53);
            for (;;) {
                const std::uint32_t first = next.fetch_add(kChunk);
                if (first >= end) break;
                const std::uint32_t last = first + kChunk < end ? first + kChunk : end;
                for (std::uint32_t bits = first; bits < last; ++bits) {
                    const double x = std::bit_cast<float>(bits);
                    double fast;
                    if (!viewing::degrees_detail::SinFast(x, &fast)) ++slow;
                    if (!viewing::degrees_detail::CosFast(x, &fast)) ++slow;
                    const double s = viewing::SinDegrees(x);
                    const double c = viewing::CosDegrees(x);
                    const double ws = Mpfr(v, x, true);
                    const double wc = Mpfr(v, x, false);
                    if (std::bit_cast<std::uint64_t>(s) != std::bit_cast<std::uint64_t>(ws) ||
                        std::bit_cast<std::uint64_t>(c) != std::bit_cast<std::uint64_t>(wc)) {
                        if (++differences <= 10) std::printf("difference at %a\n", x);
                    }
                }
            }
            mpfr_clear(v);
            mpfr_free_cache();
        });
    }
    for (std::thread& t : pool) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%u floats in [0, 360), sine and cosine: %llu differences, %llu left to the accurate stage, %.0f s\n",
                end, static_cast<unsigned long long>(differences.load()), static_cast<unsigned long long>(slow.load()),
                seconds);
    return differences == 0 ? 0 : 1;
}
