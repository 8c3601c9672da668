// How far from 1 the lengths of U and V come, over random cameras whose
// coordinates have every magnitude from 2^-40 to 2^40 (the figure behind
// kUnitLengthTolerance). Usage: frame_unit_lengths [CAMERAS]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "viewing/view_matrix.hpp"

int main(int argc, char** argv) {
    const long cameras = argc > 1 ? std::atol(argv[1]) : 27000000;
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> significand(-1, 1);
    std::uniform_int_distribution<int> exponent(-40, 40);
    const auto coordinate = [&] { return static_cast<float>(std::ldexp(significand(random), exponent(random))); };
    double largest = 0;
    long usable = 0;
    for (long i = 0; i < cameras; ++i) {
        const viewing::Camera camera{{coordinate(), coordinate(), coordinate()},
                                     {coordinate(), coordinate(), coordinate()}};
        viewing::ViewMatrix m;
        if (viewing::ComputeFrame(&camera, &m, nullptr) != viewing::FrameDomain::Usable) continue;
        ++usable;
        for (int row = 0; row < 2; ++row) {
            const double x = m.m[3 * row], y = m.m[3 * row + 1], z = m.m[3 * row + 2];
            largest = std::fmax(largest, std::fabs(std::sqrt((x * x + y * y) + z * z) - 1));
        }
    }
    std::printf("%ld cameras, %ld usable: largest | |U| - 1 | or | |V| - 1 | %.3g (2^%.2f)\n", cameras, usable, largest,
                std::log2(largest));
}
