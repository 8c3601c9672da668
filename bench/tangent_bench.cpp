// Tangent against the C library's tan, on the arguments the projection forms
// (half a field of view in radians) and on large ones.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "tangent/tangent.hpp"

namespace {

// Half of every field of view from 0.01 to 179.99 degrees in steps of 0.01.
std::vector<double> HalfFieldsOfView() {
    std::vector<double> args;
    for (int i = 1; i <= 17999; ++i) args.push_back(i / 100.0 / 2 * 0.017453292519943295);
    return args;
}

std::vector<double> LargeArguments() {
    std::mt19937_64 generator(5);
    std::uniform_real_distribution<double> log_magnitude(std::log(4.0), std::log(1e300));
    std::vector<double> args(4096);
    for (double& x : args) x = std::exp(log_magnitude(generator));
    return args;
}

template <double (*Function)(double)>
void Run(benchmark::State& state, const std::vector<double>& args) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Function(args[i]));
        if (++i == args.size()) i = 0;
    }
}

double LibraryTan(double x) { return std::tan(x); }

void BM_Tangent(benchmark::State& state) { Run<viewing::Tangent>(state, HalfFieldsOfView()); }
void BM_StdTan(benchmark::State& state) { Run<LibraryTan>(state, HalfFieldsOfView()); }
void BM_TangentLarge(benchmark::State& state) { Run<viewing::Tangent>(state, LargeArguments()); }
void BM_StdTanLarge(benchmark::State& state) { Run<LibraryTan>(state, LargeArguments()); }
void BM_TangentAccurate(benchmark::State& state) {
    Run<viewing::tangent_detail::TangentAccurate>(state, HalfFieldsOfView());
}

}  // namespace

BENCHMARK(BM_Tangent);
BENCHMARK(BM_StdTan);
BENCHMARK(BM_TangentLarge);
BENCHMARK(BM_StdTanLarge);
BENCHMARK(BM_TangentAccurate);
BENCHMARK_MAIN();
